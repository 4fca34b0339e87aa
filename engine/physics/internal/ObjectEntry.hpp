#pragma once
// The physics world's record of one object with attached colliders or a Rigidbody, and the Bullet
// objects built for it. Everything of one object is rebuilt together when any of it changes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/internal/ColliderEntry.hpp"

#include <btBulletDynamicsCommon.h>

namespace engine {
class Object;
class Rigidbody;
}  // namespace engine

namespace engine::internal {

enum class BodyKind : std::uint8_t { Static, Dynamic, Kinematic };

// The Rigidbody fields a body is built from.
struct BodySettings {
  float mass = 1.0f;
  bool useGravity = true;
  bool freezeRotation = false;
  bool kinematic = false;
  friend bool operator==(const BodySettings&, const BodySettings&) = default;
};

struct ObjectEntry final : TransformWatcher {
  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

  // Joins the physics world's list of entries to place anew at the next step.
  void OnTransformChanged() override {
    if (moved || !movedList) return;
    moved = true;
    movedList->push_back(this);
  }

  Object* object = nullptr;
  LifeTokenPtr token;
  Rigidbody* rigidbody = nullptr;                        // attached, or none
  std::vector<std::unique_ptr<ColliderEntry>> colliders;  // attached, in attach order

  // Built state
  bool built = false;
  BodyKind kind = BodyKind::Static;
  BodySettings settings;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> bodyShape;  // compound or stand-in the body owns
  std::vector<ColliderEntry*> parts;            // solid colliders of the body, by compound child
  unsigned long long syncedChange = 0;          // transform change count last pushed or pulled
  Vec3 syncedScale{1.0f};
  bool awake = false;  // active at the end of the last step

  // Bookkeeping of the physics world
  bool dirty = false;
  std::size_t index = kNoIndex;         // place in the entry list
  std::size_t dynamicIndex = kNoIndex;  // place in the scene's dynamic body list
  std::size_t kinematicIndex = kNoIndex;  // place in the scene's kinematic body list
  bool movedThisStep = false;             // a kinematic body placed anew since the last step
  std::vector<ObjectEntry*>* movedList = nullptr;  // while watching its object's transform
  bool moved = false;                              // on that list
};

}  // namespace engine::internal
