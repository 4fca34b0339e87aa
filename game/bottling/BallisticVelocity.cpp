#include "game/bottling/BallisticVelocity.hpp"

#include <cmath>

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace game {

namespace {
// The projectile speed whose arc passes through the target: used where the lengthened range has
// no root (a target far below the launcher), which at an upward angle always has one.
float ExactSpeed(float distance, float height, float angle, float gravity) {
  const float cosine = std::cos(angle);
  const float rise = distance * std::tan(angle) - height;
  if (rise <= 0.0f || cosine <= 0.0f) return 0.0f;
  return distance / cosine * std::sqrt(gravity / (2.0f * rise));
}
}  // namespace

engine::Vec3 BallisticVelocity(const engine::Vec3& from, const engine::Vec3& target, float angleDegrees, float gravity) {
  const float height = target.y - from.y;
  engine::Vec3 direction(target.x - from.x, 0.0f, target.z - from.z);
  const float distance = glm::length(direction);
  const float angle = angleDegrees * engine::kDegToRad;
  direction.y = distance * std::tan(angle);
  // Single precision, and in this order: (d + h / tan a) * g first, then / sin 2a.
  const float lengthened = (distance + height / std::tan(angle)) * gravity;
  const float squaredSpeed = lengthened / std::sin(2.0f * angle);
  const float speed = squaredSpeed >= 0.0f ? std::sqrt(squaredSpeed) : ExactSpeed(distance, height, angle, gravity);
  return speed * engine::Normalized(direction);
}

float GravityLength(const engine::World& world) {
  if (const auto* physics = world.Find<engine::PhysicsWorld>()) return glm::length(physics->gravity());
  return 9.81f;
}

}  // namespace game
