#pragma once
// The one launch formula of every thrown thing (bottles, flying bottle placeholders, money).
#include "engine/core/Math.hpp"

namespace engine {
class World;
}

namespace game {

// Launch velocity from `from` towards `target`, raised by `angleDegrees` above the horizontal
// bearing, under a gravity of length `gravity`. The speed solves the level-ground range for the
// horizontal distance lengthened by height / tan(angle), so a target above or below the launcher
// is approached, not hit exactly. No horizontal distance gives the zero vector. A target so far
// below that the lengthened range has no root gets the arc that passes through it instead.
engine::Vec3 BallisticVelocity(const engine::Vec3& from, const engine::Vec3& target, float angleDegrees, float gravity);

// Length of the physics world's gravity; the standard 9.81 when the world has no physics.
float GravityLength(const engine::World& world);

}  // namespace game
