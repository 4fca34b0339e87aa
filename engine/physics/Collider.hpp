#pragma once
// The base of box, sphere and capsule colliders. A collider on an object with a Rigidbody is part
// of that body; without one it is static (moving its transform still moves it, as a teleport).
// Only colliders on the body's own object form the body; a collider on a child is its own static
// collider unless the child has a Rigidbody of its own.
//
// A trigger (isTrigger) pushes nothing; it notices every non-trigger collider of another object
// overlapping it, static ones included, never another trigger. onVolumeEntered/onVolumeExited
// run on every component of the trigger's object, once per overlap begin and end, in the
// colliders' creation order. A collider inside a trigger that is switched off, deactivated or
// destroyed is reported as leaving at once. A trigger switched off with SetEnabled(false) reports
// everything inside it as leaving, to its own still-active object; a trigger whose object is
// deactivated or destroyed reports nothing (hooks run only on active objects) and starts afresh
// when it is back.
//
// Shape fields (size, radius, height, center, isTrigger) and the object's scale are read again at
// the next physics step whenever they change.
#include "engine/core/Component.hpp"
#include "engine/physics/Bounds.hpp"
#include "engine/physics/ColliderShape.hpp"
#include "engine/physics/PhysicsField.hpp"
#include "engine/physics/PhysicsLink.hpp"

namespace engine {

class Rigidbody;
namespace internal {
struct ColliderEntry;
struct PhysicsAccess;
}  // namespace internal

class Collider : public Component {
 public:
  // The largest extent or offset a scene gives a collider, in the object's own units.
  static constexpr float kLargestColliderSize = 10000.0f;

  // Hooks
  void onEnabled() override;
  void onDisabled() override;

  // Switching; takes effect at once (exits are reported inside the call).
  void SetEnabled(bool value);
  bool IsEnabled() const { return enabled; }

  // Queries
  // World axis-aligned box around the collider at its object's current placement and scale.
  Bounds bounds() const;
  // The shape in the object's frame, before scaling.
  virtual ColliderShape shape() const = 0;
  // The Rigidbody this collider is part of, or nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;

  static void Describe(TypeBuilder<Collider>& type);

  // Fields
  bool enabled = true;
  PhysicsField<bool> isTrigger = false;
  // A trigger that only cares about moving things (the avatar, loose bodies) skips static
  // colliders, so resting against the ground or a prop costs nothing per step.
  PhysicsField<bool> noticesStatic = true;
  PhysicsField<Vec3> center{Vec3(0.0f)};  // offset in the object's frame, scaled with it

 private:
  friend struct internal::PhysicsAccess;
  void AttachToPhysics();

  PhysicsLink<internal::ColliderEntry> link_;
};

}  // namespace engine
