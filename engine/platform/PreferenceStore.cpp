#include "engine/platform/PreferenceStore.hpp"

#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/DataFolder.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserStorage.hpp"
#endif

namespace engine {
namespace {

constexpr const char* kFileName = "prefs.json";

bool ReadWholeFile(const std::filesystem::path& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *bytes = std::move(buffer).str();
  return !in.bad();
}

// "an array", "a number", "null".
std::string WithArticle(const nlohmann::json& value) {
  const std::string type = value.type_name();
  if (value.is_null()) return type;
  return (type.front() == 'a' || type.front() == 'o' ? "an " : "a ") + type;
}

// Empty when the document has the store's shape (an object of strings), else why it has not.
std::string DescribeWrongShape(const nlohmann::json& document) {
  if (!document.is_object()) return "top level is " + WithArticle(document) + ", expected an object";
  for (const auto& [key, value] : document.items()) {
    if (!value.is_string()) return "value of \"" + key + "\" is " + WithArticle(value) + ", expected a string";
  }
  return {};
}

std::string UtcStampForFileName() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// prefs.json.corrupt-<stamp>, with -1, -2, ... appended when that name is taken.
std::filesystem::path FreeCorruptName(const std::filesystem::path& file) {
  const std::string base = file.string() + ".corrupt-" + UtcStampForFileName();
  std::filesystem::path candidate = base;
  std::error_code code;
  for (int suffix = 1; std::filesystem::exists(candidate, code); ++suffix) {
    candidate = base + "-" + std::to_string(suffix);
  }
  return candidate;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path dataFolder)
    : dataFolder(std::move(dataFolder)), writer(this->dataFolder / kFileName) {
  std::string error;
  if (!EnsureFolder(this->dataFolder, &error)) LogWarning("preferences will not be saved: " + error);
  Load();
}

bool PreferenceStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
  const auto found = values.find(key);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

std::filesystem::path PreferenceStore::FilePath() const { return dataFolder / kFileName; }

void PreferenceStore::SetString(std::string key, std::string value) {
  values.insert_or_assign(std::move(key), std::move(value));
}

void PreferenceStore::DeleteKey(std::string_view key) {
  if (const auto found = values.find(key); found != values.end()) values.erase(found);
}

void PreferenceStore::Save() {
  ++saveCount_;
  if (canSave) writer.Submit(Serialise());
}

void PreferenceStore::Flush() { writer.Flush(); }

void PreferenceStore::Load() {
  const std::filesystem::path file = FilePath();
  std::error_code code;
  if (!std::filesystem::exists(file, code) && !code) return;
  std::string bytes;
  if (!ReadWholeFile(file, &bytes)) return SetAsideUnreadable("it cannot be read");
  nlohmann::json document;
  std::string why;
  if (!ParseBoundedJson(bytes, document, why)) return SetAsideUnreadable("it is not valid JSON (" + why + ")");
  if (const std::string wrong = DescribeWrongShape(document); !wrong.empty()) return SetAsideUnreadable(wrong);
  for (auto& [key, value] : document.items()) values.emplace(key, value.get<std::string>());
}

// One warning says which file, why, and where its bytes went; the store starts empty.
void PreferenceStore::SetAsideUnreadable(const std::string& reason) {
  const std::filesystem::path file = FilePath();
  const std::filesystem::path aside = FreeCorruptName(file);
  std::error_code code;
  std::filesystem::rename(file, aside, code);
  if (code) {
    canSave = false;
    LogWarning("preferences file '" + file.string() + "' is unreadable: " + reason + "; it cannot be moved aside (" +
               code.message() + "), so preferences will not be saved this run");
    return;
  }
#ifdef __EMSCRIPTEN__
  // The browser forgets the original only once it holds the copy.
  if (std::string why; !KeepInBrowserStorage(aside, &why)) {
    std::filesystem::rename(aside, file, code);
    canSave = false;
    LogWarning("preferences file '" + file.string() + "' is unreadable: " + reason + "; the browser cannot keep a copy of it (" +
               why + "), so it stays as it is and preferences will not be saved this run");
    return;
  }
  KeepInBrowserStorage(file);
#endif
  LogWarning("preferences file '" + file.string() + "' is unreadable: " + reason + "; moved it to '" +
             aside.string() + "' and starting with empty preferences");
}

std::filesystem::path PreferenceStore::KeepCopyAside() {
  Flush();
  const std::filesystem::path file = FilePath();
  std::error_code code;
  if (!std::filesystem::exists(file, code)) return {};
  const std::filesystem::path aside = FreeCorruptName(file);
  std::filesystem::copy_file(file, aside, code);
#ifdef __EMSCRIPTEN__
  if (!code && !KeepInBrowserStorage(aside)) {
    std::filesystem::remove(aside, code);
    code = std::make_error_code(std::errc::no_space_on_device);
  }
#endif
  // Without a copy the next save would overwrite the only one.
  if (code) canSave = false;
  return code ? std::filesystem::path{} : aside;
}

std::string PreferenceStore::DescribeCopyAside(const std::filesystem::path& copy) const {
  if (!copy.empty()) return "kept a copy as '" + copy.string() + "'";
  if (!canSave) return "could not keep a copy (so the file stays as it is and nothing is saved this run)";
  return "could not keep a copy";
}

std::string PreferenceStore::Serialise() const {
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values) document[key] = value;
  // Invalid UTF-8 in a value must not throw out of a per-second save.
  return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace engine
