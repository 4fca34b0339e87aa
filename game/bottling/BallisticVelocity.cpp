#include "game/bottling/BallisticVelocity.hpp"

#include <cmath>

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace game {

engine::Vec3 BallisticVelocity(const engine::Vec3& from, const engine::Vec3& target, float angleDegrees, float gravity) {
  const float height = target.y - from.y;
  engine::Vec3 direction(target.x - from.x, 0.0f, target.z - from.z);
  const float distance = glm::length(direction);
  const float angle = angleDegrees * engine::kDegToRad;
  direction.y = distance * std::tan(angle);
  // Single precision, and in this order: (d + h / tan a) * g first, then / sin 2a.
  const float lengthened = (distance + height / std::tan(angle)) * gravity;
  const float speed = std::sqrt(lengthened / std::sin(2.0f * angle));
  return speed * engine::Normalized(direction);
}

float GravityLength(const engine::World& world) {
  if (const auto* physics = world.Find<engine::PhysicsWorld>()) return glm::length(physics->gravity());
  return 9.81f;
}

}  // namespace game
