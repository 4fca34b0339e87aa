/*
 * Mirrors one file's present state into the page's storage: an existing file is read whole and
 * handed to JavaScript, a missing one is forgotten there. Both bridges answer through the same
 * text buffer, where an empty text means success.
 */
#include "engine/platform/BrowserStorage.hpp"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace engine {
namespace {

// web/storage.js does the work; its answer ("" when kept, else why not) lands in `why`.
EM_JS(void, jy_keep_file, (const char* path, const unsigned char* bytes, int size, char* why, int whySize), {
  var answer;
  try {
    // The slice copies the bytes out of the WebAssembly heap, so what keep receives does not
    // change when that memory is reused.
    answer = JuiceYardStorage.keep(UTF8ToString(path), HEAPU8.slice(bytes, bytes + size));
  } catch (error) {
    answer = "the page cannot store files (" + error + ")";
  }
  stringToUTF8(answer, why, whySize);
});

EM_JS(void, jy_forget_file, (const char* path, char* why, int whySize), {
  var answer;
  try {
    answer = JuiceYardStorage.forget(UTF8ToString(path));
  } catch (error) {
    answer = "the page cannot store files (" + error + ")";
  }
  stringToUTF8(answer, why, whySize);
});

}  // namespace

bool KeepInBrowserStorage(const std::filesystem::path& file, std::string* error) {
  // Made absolute and normalised so that "a/../prefs.json" and "prefs.json" lead to one stored
  // item, not two.
  const std::string path = std::filesystem::absolute(file).lexically_normal().string();
  char why[256] = "";
  std::error_code code;
  if (std::filesystem::exists(file, code)) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
      // Returning before the bridge call leaves the stored item alone.
      if (error) *error = "it cannot be read";
      return false;
    }
    jy_keep_file(path.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                 why, sizeof why);
  } else {
    jy_forget_file(path.c_str(), why, sizeof why);
  }
  if (why[0] == '\0') return true;
  if (error) *error = why;
  return false;
}

}  // namespace engine
