#pragma once
// A small level with the real overlay prefab: the game's look-ups, the level's orders, a
// hand-wired avatar (a one-box backpack of four slots and a two-slot carry box), a truck with its
// drop-off point, the shared sound and a main camera. The overlay system and the screen size are
// those a window would give.
#include <string>
#include <vector>

#include "PlayerTestWorld.hpp"
#include "SceneJson.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/UiSystem.hpp"

namespace testing_support {

struct UiLevelOptions {
  // The level's bottleCosts.
  engine::Json orders = engine::Json::parse(R"([{"type": "Orange", "amount": 5}])");
  // Added to the scene's root objects.
  SceneObjects extraObjects;
  engine::Vec3 truckPosition{0.0f, 0.0f, 6.0f};
};

class UiTestWorld {
 public:
  explicit UiTestWorld(const std::string& label, const std::vector<std::string>& buildList = {"Test", "Other"});
  ~UiTestWorld();

  bool Load(const UiLevelOptions& options = {});
  void Frames(int count) { t.Frames(count); }
  void SetScreenSize(engine::Vec2 size);
  engine::Object& Get(const std::string& path) { return t.Get(path); }
  template <class T>
  T& Component(const std::string& path) {
    T* found = Get(path).GetComponent<T>();
    if (!found) throw std::runtime_error("no such component at \"" + path + "\"");
    return *found;
  }

  // A pointer press and release at the centre of an overlay element, one frame each.
  void Click(const std::string& path, int pointerId = engine::UiSystem::kMousePointer);
  engine::Vec2 CentreOf(const std::string& path);

  PlayerTestWorld t;
  engine::Screen screen;
  std::unique_ptr<engine::UiSystem> ui;
};

}  // namespace testing_support
