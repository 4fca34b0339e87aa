#include "SceneObstacles.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/bottling/Bottle.hpp"
#include "game/bottling/BottlePlaceholder.hpp"
#include "game/bottling/Money.hpp"
#include "game/orchard/Fruit.hpp"
#include "game/orchard/FruitPlaceholder.hpp"

namespace juiceyard::bot {

namespace {

// The avatar's body spans this height above its feet; anything wholly below (the ground) or
// above (a roof, a sign) lets it pass.
constexpr float kStepOver = 0.05f;
constexpr float kAvatarHeight = 1.8f;
// Beyond this the grid would only cost time: nothing the bot walks to lies that far out.
constexpr float kFarthestReach = 60.0f;

// Fruit, bottles and bills come and go through the air; a plan must not swerve round them.
bool IsThingInFlight(const engine::Object& object) {
  return object.GetComponent<game::Fruit>() || object.GetComponent<game::FruitPlaceholder>() ||
         object.GetComponent<game::Bottle>() || object.GetComponent<game::BottlePlaceholder>() ||
         object.GetComponent<game::Money>();
}

bool IsSolid(const engine::Collider& collider) {
  if (collider.isTrigger || !collider.IsEnabled()) return false;
  const engine::Rigidbody* body = collider.attachedRigidbody();
  return !body || body->isKinematic;
}

}  // namespace

SceneObstacles SceneObstacles::Read(const engine::World& world, const engine::Object* avatar) {
  SceneObstacles obstacles;
  const float feet = avatar ? avatar->transform().position().y : 0.0f;
  for (const engine::Object* root : world.roots()) obstacles.Collect(*root, avatar, feet);
  return obstacles;
}

void SceneObstacles::Collect(const engine::Object& object, const engine::Object* avatar, float avatarFeet) {
  if (!object.activeInHierarchy() || &object == avatar) return;
  // Most objects hold no solid collider; only those that do are asked whether they are in flight.
  int inFlight = -1;
  for (const auto& component : object.components()) {
    const auto* collider = engine::ComponentAs<engine::Collider>(component.get());
    if (!collider || !IsSolid(*collider)) continue;
    if (inFlight < 0) inFlight = IsThingInFlight(object) ? 1 : 0;
    if (inFlight == 1) break;
    const engine::Bounds box = collider->bounds();
    if (box.max().y <= avatarFeet + kStepOver || box.min().y >= avatarFeet + kAvatarHeight) continue;
    rects_.push_back({GroundPoint(box.min()), GroundPoint(box.max())});
  }
  for (const engine::Object* child : object.children()) Collect(*child, avatar, avatarFeet);
}

NavigationGrid SceneObstacles::BuildGrid(engine::Vec2 avatar, const GroundRect& alsoCover, float inflation) const {
  GroundRect area = alsoCover.United({avatar, avatar});
  for (const GroundRect& rect : rects_) area = area.United(rect);
  area = area.Inflated(kGridPadding);
  area.min = glm::max(area.min, avatar - engine::Vec2(kFarthestReach));
  area.max = glm::min(area.max, avatar + engine::Vec2(kFarthestReach));
  NavigationGrid grid(area);
  for (const GroundRect& rect : rects_) grid.Block(rect, inflation);
  return grid;
}

}  // namespace juiceyard::bot
