#pragma once
// The physics world's way into the runtime state its components keep for it.
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine::internal {

struct PhysicsAccess {
  static PhysicsLink<ColliderEntry>& Link(Collider& collider) { return collider.link_; }
  static PhysicsLink<ObjectEntry>& Link(Rigidbody& body) { return body.link_; }
  static Rigidbody::Motion& MotionOf(Rigidbody& body) { return body.motion_; }
  static const Rigidbody::Motion& MotionOf(const Rigidbody& body) { return body.motion_; }
};

}  // namespace engine::internal
