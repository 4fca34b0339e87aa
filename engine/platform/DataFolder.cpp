/*
 * Picks the data folder from the environment and creates it on request. The choice touches no
 * disk, so a caller must run EnsureFolder before writing into the folder.
 */
#include "engine/platform/DataFolder.hpp"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

// An unset and an empty variable mean the same: not configured.
const char* ReadEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
  // A relative value such as "data" is passed over and HOME decides, since its meaning would shift
  // with the working directory.
  if (const char* xdg = ReadEnvironment("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "juiceyard";
  }
  if (const char* home = ReadEnvironment("HOME")) {
    return std::filesystem::path(home) / ".local" / "share" / "juiceyard";
  }
  return std::filesystem::path(".") / "juiceyard-data";
}

bool EnsureFolder(const std::filesystem::path& folder, std::string* error) {
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  if (!code && std::filesystem::is_directory(folder, code)) return true;
  if (error) {
    // With no error code set, is_directory has simply answered no.
    const std::string reason = code ? code.message() : "a file of that name is in the way";
    *error = "cannot create data folder '" + folder.string() + "': " + reason;
  }
  return false;
}

}  // namespace engine
