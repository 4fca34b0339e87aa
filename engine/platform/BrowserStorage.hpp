#pragma once
// The browser build's data folder lives in memory; these keep its files in the page's
// localStorage (one item per file, "juiceyard:" + its path, its UTF-8 text as the item), from
// which the page restores them before the game starts (web/storage.js). Only the web build has them.
#include <filesystem>
#include <string>

namespace engine {

// Copies the file as it is now into the browser's storage, or forgets it there when it is gone.
// False, with why in `error`, when the browser refuses (storage full or disabled) or the file is
// not UTF-8 text; the stored item is then as it was.
bool KeepInBrowserStorage(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine
