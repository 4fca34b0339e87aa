#pragma once
// What stands in the avatar's way: the world bounds of every solid collider (not a trigger, not
// a falling or flying body) that reaches into the height the avatar walks at, seen from above.
// The avatar's own colliders, the ground under it and things in flight do not count.
#include <vector>

#include "GroundRect.hpp"
#include "NavigationGrid.hpp"

namespace engine {
class World;
class Object;
}  // namespace engine

namespace juiceyard::bot {

class SceneObstacles {
 public:
  // The avatar's collider radius: how far its centre keeps from every obstacle.
  static constexpr float kAvatarRadius = 0.35f;
  // How far around the obstacles and the avatar the grid reaches.
  static constexpr float kGridPadding = 3.0f;

  // Reads the obstacles of the world's scene, leaving out the avatar's subtree.
  static SceneObstacles Read(const engine::World& world, const engine::Object* avatar);

  const std::vector<GroundRect>& rects() const { return rects_; }
  // The grid over the obstacles, the avatar and `alsoCover`, with every obstacle grown by
  // `inflation`.
  NavigationGrid BuildGrid(engine::Vec2 avatar, const GroundRect& alsoCover, float inflation) const;

 private:
  void Collect(const engine::Object& object, const engine::Object* avatar, float avatarFeet);

  std::vector<GroundRect> rects_;
};

}  // namespace juiceyard::bot
