/*
 * Ties a collider to the physics world as it is enabled, disabled or switched, and measures its
 * world box. It is attached only while link_.hooked and enabled both hold, so either can change
 * first.
 */
#include "engine/physics/Collider.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

void Collider::Describe(TypeBuilder<Collider>& type) {
  type.Name("Collider");
  type.Field("enabled", &Collider::enabled);
  type.Field("isTrigger", &Collider::isTrigger);
  type.Field("noticesStatic", &Collider::noticesStatic);
  type.Field("center", &Collider::center, InRange(-kLargestColliderSize, kLargestColliderSize));
}

void Collider::onEnabled() {
  link_.hooked = true;
  if (enabled) AttachToPhysics();
}

// hooked drops before Detach delivers exits, so a hook that calls SetEnabled(true) changes only
// the flag.
void Collider::onDisabled() {
  link_.hooked = false;
  if (link_.physics) link_.physics->Detach(*this, false);
}

void Collider::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  if (!link_.hooked) return;
  if (value) {
    AttachToPhysics();
  } else if (link_.physics) {
    link_.physics->Detach(*this, true);
  }
}

void Collider::AttachToPhysics() {
  // A world without physics (a UI test, a tool) simply has no collisions.
  if (auto* physics = world().Find<PhysicsWorld>()) physics->Attach(*this);
}

Bounds Collider::bounds() const {
  const Transform& placement = transform();
  const Vec3 scale = placement.lossyScale();
  const Quat rotation = placement.rotation();
  Bounds result;
  // The offset is scaled, then turned: (1, 0, 0) at scale 2, turned 90 degrees about y, lands 2
  // units along -z.
  result.center = placement.position() + rotation * (center.value() * scale);
  result.extents = shape().ScaledBy(scale).WorldExtents(rotation);
  return result;
}

Rigidbody* Collider::attachedRigidbody() const { return object().GetComponent<Rigidbody>(); }

}  // namespace engine
