#pragma once
// The solids that Bullet's box, sphere and capsule shapes stand for, so overlaps with triggers
// can be decided by the exact tests of SolidOverlap instead of Bullet's narrow phase.
#include <optional>

#include "engine/physics/internal/SolidOverlap.hpp"

#include <btBulletCollisionCommon.h>

namespace engine::internal {

// The solid `shape` fills when placed at `placement`; none for a shape these tests do not know.
std::optional<Solid> SolidOf(const btCollisionShape& shape, const btTransform& placement);
// True when every shape of the object has a solid: a known shape, or a compound of known shapes.
bool HasSolids(const btCollisionObject& object);

}  // namespace engine::internal
