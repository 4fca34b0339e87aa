#include "engine/platform/BrowserStorage.hpp"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

// Bytes as a string of char codes 0-255, so any file survives localStorage's UTF-16 strings.
EM_JS(int, jy_store_file, (const char* path, const unsigned char* bytes, int size), {
  try {
    var text = "";
    for (var at = 0; at < size; at += 8192) {
      text += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + at, bytes + Math.min(size, at + 8192)));
    }
    localStorage.setItem('juiceyard:' + UTF8ToString(path), text);
    return 1;
  } catch (error) {
    return 0;
  }
});

EM_JS(int, jy_forget_file, (const char* path), {
  try {
    localStorage.removeItem('juiceyard:' + UTF8ToString(path));
    return 1;
  } catch (error) {
    return 0;
  }
});

bool warned = false;

}  // namespace

bool KeepInBrowserStorage(const std::filesystem::path& file) {
  const std::string path = std::filesystem::absolute(file).lexically_normal().string();
  std::error_code code;
  bool ok = false;
  if (std::filesystem::exists(file, code)) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ok = !in.bad() && jy_store_file(path.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                    static_cast<int>(bytes.size())) != 0;
  } else {
    ok = jy_forget_file(path.c_str()) != 0;
  }
  if (!ok && !warned) {
    warned = true;
    LogWarning("the browser did not keep '" + path + "' (is its storage full or turned off?); progress lasts until the page closes");
  }
  return ok;
}

}  // namespace engine
