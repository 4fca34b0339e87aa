#include "engine/platform/DurableFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

bool Fail(std::string* error, std::string_view step, const std::filesystem::path& path) {
  const int code = errno;
  if (error) *error = std::string(step) + " '" + path.string() + "': " + std::strerror(code);
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The temporary name is ours: whatever is left there (a stale file, a FIFO, a link) is removed,
// and the file is made anew, so opening it can neither block nor write through a link.
int CreateTemp(const std::filesystem::path& temp) {
  ::unlink(temp.c_str());
  const auto open = [&temp] {
    return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  };
  int fd = open();
  // The folder was removed while the game ran: make it again rather than lose the save.
  if (fd < 0 && errno == ENOENT && temp.has_parent_path()) {
    std::error_code code;
    std::filesystem::create_directories(temp.parent_path(), code);
    fd = open();
  }
  return fd;
}

// Writes and fsyncs the temporary file; the descriptor is closed whatever happens.
bool WriteTemp(const std::filesystem::path& temp, std::string_view bytes, std::string* error) {
  const int fd = CreateTemp(temp);
  if (fd < 0) return Fail(error, "cannot create", temp);
  bool ok = WriteAll(fd, bytes) || Fail(error, "cannot write", temp);
  ok = ok && (::fsync(fd) == 0 || Fail(error, "cannot fsync", temp));
  if (::close(fd) != 0 && ok) ok = Fail(error, "cannot close", temp);
  return ok;
}

// Makes the rename itself survive a power cut.
bool SyncFolder(const std::filesystem::path& folder, std::string* error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot open folder", folder);
  const bool ok = ::fsync(fd) == 0 || Fail(error, "cannot fsync folder", folder);
  ::close(fd);
  return ok;
}

// A link is written through to the file it names, so the link itself stays in place.
std::filesystem::path ResolveLinks(const std::filesystem::path& file) {
  std::filesystem::path target = file;
  std::error_code code;
  for (int hop = 0; hop < 40 && std::filesystem::is_symlink(target, code); ++hop) {
    const std::filesystem::path next = std::filesystem::read_symlink(target, code);
    if (code) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

// Only a regular file (or none yet) is replaced; renaming over a FIFO or a device would put a
// plain file where something else belongs.
bool IsReplaceable(const std::filesystem::path& target, std::string* error) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT || Fail(error, "cannot inspect", target);
  if (S_ISREG(info.st_mode)) return true;
  if (error) *error = std::string("not replacing '").append(target.string()).append("': it is not a regular file");
  return false;
}

}  // namespace

std::filesystem::path DurableTempPath(const std::filesystem::path& file) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  return temp;
}

bool WriteFileDurably(const std::filesystem::path& link, std::string_view bytes, std::string* error) {
  const std::filesystem::path file = ResolveLinks(link);
  if (!IsReplaceable(file, error)) return false;
  const std::filesystem::path temp = DurableTempPath(file);
  if (!WriteTemp(temp, bytes, error)) {
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    Fail(error, "cannot rename over", file);
    ::unlink(temp.c_str());
    return false;
  }
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  return SyncFolder(folder, error);
}

}  // namespace engine
