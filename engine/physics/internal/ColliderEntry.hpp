#pragma once
// The physics world's record of one attached collider and what was built for it.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/physics/ColliderShape.hpp"

#include <btBulletCollisionCommon.h>

namespace engine {
class Collider;
}

namespace engine::internal {

struct ObjectEntry;

struct ColliderEntry {
  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

  Collider* collider = nullptr;
  ObjectEntry* owner = nullptr;
  std::uint32_t serial = 0;
  bool attached = true;  // false once detached; events still queued for it are dropped

  // As last built
  ColliderShape shape;
  Vec3 center{0.0f};
  bool trigger = false;
  bool noticesStatic = true;
  Vec3 offset{0.0f};  // center under the object's scale, in the object's (rotated) frame
  float innerRadius = 0.0f;  // of the largest ball centred in the scaled shape
  std::unique_ptr<btCollisionShape> bulletShape;
  std::unique_ptr<btCollisionObject> bulletObject;  // a static collider or a trigger ghost; none for body parts
  int part = -1;                                    // child index in the body's compound shape
  std::size_t triggerIndex = kNoIndex;              // place in the scene's trigger list
  bool placedThisStep = true;                       // a trigger built or moved since the last step
};

}  // namespace engine::internal
