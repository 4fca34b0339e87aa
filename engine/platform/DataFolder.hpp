#pragma once
// Where the player's preferences and usage log live, following the XDG base-directory rules.
#include <filesystem>
#include <string>

namespace engine {

// $XDG_DATA_HOME/juiceyard when that is set and absolute, else $HOME/.local/share/juiceyard,
// else ./juiceyard-data.
std::filesystem::path DefaultDataFolder();

// The application's data folder of this run (--data-dir or the default), as a world service.
struct ApplicationDataFolder {
  std::filesystem::path path;
};

// Creates the folder and its parents if missing; on failure *error names the folder and the reason.
bool EnsureFolder(const std::filesystem::path& folder, std::string* error);

}  // namespace engine
