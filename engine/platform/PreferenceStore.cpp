#include "engine/platform/PreferenceStore.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/DataFolder.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserStorage.hpp"
#endif

namespace engine {
namespace {

// The parser quotes what it last read, which in a damaged file can be most of it.
std::string Shortened(std::string text, std::size_t most = 300) {
  if (text.size() > most) text = text.substr(0, most) + "…";
  return text;
}

constexpr const char* kFileName = "prefs.json";
// Far beyond a profile and a level in progress (a few hundred bytes); a bigger file is not ours.
constexpr off_t kMaxFileBytes = 1 << 20;

std::string DescribeFileType(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Reads at most kMaxFileBytes of a regular file; empty on success, else why the file is refused.
// Opened without blocking, so a FIFO in its place cannot stall the start.
std::string ReadPreferencesFile(const std::filesystem::path& path, std::string* bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::string("it cannot be opened (") + std::strerror(errno) + ")";
  struct stat info {};
  std::string why;
  if (::fstat(fd, &info) != 0) {
    why = std::string("it cannot be inspected (") + std::strerror(errno) + ")";
  } else if (!S_ISREG(info.st_mode)) {
    why = "it is " + DescribeFileType(info.st_mode) + ", not a regular file";
  } else if (info.st_size > kMaxFileBytes) {
    why = "it is " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
          " allowed";
  }
  char buffer[8192];
  while (why.empty()) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) why = std::string("it cannot be read (") + std::strerror(errno) + ")";
    if (got <= 0) break;
    bytes->append(buffer, static_cast<std::size_t>(got));
    if (bytes->size() > static_cast<std::size_t>(kMaxFileBytes)) {
      why = "it grew beyond the " + std::to_string(kMaxFileBytes) + " bytes allowed";
    }
  }
  ::close(fd);
  return why;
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
  if (!canSave) return;
  // An unchanged store is not rewritten, unless its file has gone (the data folder removed).
  std::error_code code;
  if (!std::filesystem::exists(FilePath(), code) && !code) writer.ForgetLastSubmitted();
  writer.Submit(Serialise());
}

void PreferenceStore::Flush() { writer.Flush(); }

void PreferenceStore::Load() {
  const std::filesystem::path file = FilePath();
  std::error_code code;
  if (!std::filesystem::exists(file, code) && !code) return;
  std::string bytes;
  if (std::string refused = ReadPreferencesFile(file, &bytes); !refused.empty()) return SetAsideUnreadable(refused);
  // The parser stops at a NUL byte and would drop whatever follows without a word.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
    return SetAsideUnreadable("it holds a NUL byte at offset " + std::to_string(nul));
  }
  nlohmann::json document;
  std::string why;
  if (!ParseBoundedJson(bytes, document, why)) return SetAsideUnreadable("it is not valid JSON (" + Shortened(why) + ")");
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
