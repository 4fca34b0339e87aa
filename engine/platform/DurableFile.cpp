#include "engine/platform/DurableFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// Writes and fsyncs the temporary file; the descriptor is closed whatever happens.
bool WriteTemp(const std::filesystem::path& temp, std::string_view bytes, std::string* error) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

}  // namespace

std::filesystem::path DurableTempPath(const std::filesystem::path& file) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  return temp;
}

bool WriteFileDurably(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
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
