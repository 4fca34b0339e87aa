/*
 * Loads and answers questions about the ordered scene names. Load checks the whole file into a
 * local vector and swaps it in at the end, so an early return leaves names_ as it was. Lookups are
 * linear and match the exact spelling.
 */
#include "engine/data/SceneList.hpp"

#include <algorithm>

#include "engine/data/JsonFile.hpp"

namespace engine {

bool SceneList::Load(const std::filesystem::path& file, std::string& error) {
  const std::string shown = file.generic_string();
  Json text;
  if (!ReadJsonFile(file, shown, text, error)) return false;
  if (!text.is_object() || !text.contains("scenes") || !text["scenes"].is_array()) {
    error = shown + ": expected {\"scenes\": [\"Intro\", \"Level 1\", ...]}";
    return false;
  }
  std::vector<std::string> names;
  for (const Json& entry : text["scenes"]) {
    if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
      // Every earlier entry was accepted and pushed, so the size of names is this entry's index: a
      // bad third entry is reported as scenes[2].
      error = shown + ": scenes[" + std::to_string(names.size()) + "]: expected a scene name, got " + entry.dump();
      return false;
    }
    if (!IsSceneName(entry.get_ref<const std::string&>())) {
      error = shown + ": scenes[" + std::to_string(names.size()) + "]: \"" + entry.get<std::string>() + "\"" +
              " is not a scene name (a file name in the scenes folder, without a folder)";
      return false;
    }
    // A scene's index is its identity in the list, and IndexOf finds only the first match, so a
    // repeated name would have a position no lookup returns.
    if (std::find(names.begin(), names.end(), entry.get<std::string>()) != names.end()) {
      error = shown + ": scene \"" + entry.get<std::string>() + "\" is listed twice";
      return false;
    }
    names.push_back(entry.get<std::string>());
  }
  names_ = std::move(names);
  return true;
}

bool SceneList::IsSceneName(std::string_view name) {
  // The length 3 is given because the set contains a null character; without it the view would end
  // before that character and names holding one would pass.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

int SceneList::IndexOf(std::string_view name) const {
  auto it = std::find(names_.begin(), names_.end(), name);
  return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

const std::string& SceneList::NameAt(int index) const {
  // Static, so the reference returned for an index out of range stays valid after the call.
  static const std::string none;
  return index >= 0 && index < count() ? names_[static_cast<std::size_t>(index)] : none;
}

}  // namespace engine
