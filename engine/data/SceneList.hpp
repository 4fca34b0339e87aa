#pragma once
// The build's scene list, assets/scenes/build.json: {"scenes": ["Intro", "Level 1", ...]}.
// A scene's position in it is its index: "Intro" at 0, "Level N" at N.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneList {
 public:
  // The scene the game begins with; a list without it cannot start a game.
  static constexpr std::string_view kStartScene = "Intro";

  SceneList() = default;
  explicit SceneList(std::vector<std::string> names) : names_(std::move(names)) {}

  // Reads the list; on failure keeps the current one and says why in `error`.
  bool Load(const std::filesystem::path& file, std::string& error);

  // Queries
  // -1 when the scene is not in the list.
  int IndexOf(std::string_view name) const;
  // Empty when index is outside the list.
  const std::string& NameAt(int index) const;
  int count() const { return static_cast<int>(names_.size()); }
  bool Contains(std::string_view name) const { return IndexOf(name) >= 0; }
  const std::vector<std::string>& names() const { return names_; }

  // Whether a name keeps <scenes>/<name>.json inside the scenes folder: not empty, no path
  // separator (so not absolute), not "." or "..".
  static bool IsSceneName(std::string_view name);

 private:
  std::vector<std::string> names_;
};

}  // namespace engine
