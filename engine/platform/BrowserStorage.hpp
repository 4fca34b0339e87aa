#pragma once
// The browser build's data folder lives in memory; these keep its files in the page's
// localStorage (one item per file, "juiceyard:" + its path), from which the page restores them
// before the game starts. Only the web build has them.
#include <filesystem>

namespace engine {

// Copies the file as it is now into the browser's storage, or forgets it there when it is gone.
// False (after one warning per run) when the browser refuses, e.g. storage full or disabled.
bool KeepInBrowserStorage(const std::filesystem::path& file);

}  // namespace engine
