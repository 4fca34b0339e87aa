#pragma once
// Sweeps one collider's shape through the Bullet world to find the solid it would run into.
//
// Solids are the non-trigger colliders of static objects and kinematic bodies, except those of the
// mover's own object and of everything under it (what it carries). Dynamic bodies and triggers
// never count, nor does a surface the motion is leaving or running along, nor one facing up
// (floor: what the mover stands on never holds it back).
#include <optional>

#include "engine/core/Math.hpp"

#include <btBulletCollisionCommon.h>

namespace engine {
class Collider;
class Object;
}  // namespace engine

namespace engine::internal {

class SolidSweep {
 public:
  struct Hit {
    float fraction = 1.0f;  // of the motion made before touching
    Vec3 normal{0.0f};      // of the solid's surface, pointing back at the mover
  };

  // `shape` is the mover's collider under its object's scale; it turns with the object.
  SolidSweep(const btCollisionWorld& world, const Collider& mover, const btConvexShape& shape);
  ~SolidSweep();
  SolidSweep(const SolidSweep&) = delete;
  SolidSweep& operator=(const SolidSweep&) = delete;

  // `start`: where the shape's centre begins; none when the whole motion is free.
  std::optional<Hit> Cast(const Vec3& start, const Vec3& motion) const;

 private:
  const btCollisionWorld& world_;
  const Object& mover_;
  const btConvexShape& shape_;
  btQuaternion rotation_;
};

}  // namespace engine::internal
