/*
 * Routes a body's motion either to Bullet or to a local store. While a built dynamic body exists,
 * velocities and forces act on it directly; otherwise they read or write motion_, from which
 * BulletScene starts the next dynamic body and into which it saves on teardown. Enabling and
 * disabling attach the component to the PhysicsWorld and detach it.
 */
#include "engine/physics/Rigidbody.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/internal/BulletMath.hpp"
#include "engine/physics/internal/ObjectEntry.hpp"

namespace engine {

using internal::FromBullet;
using internal::ToBullet;

namespace {
// The simulated body behind a dynamic Rigidbody, or nullptr while it has none.
btRigidBody* DynamicBody(const PhysicsLink<internal::ObjectEntry>& link) {
  const internal::ObjectEntry* entry = link.entry;
  if (!entry || !entry->built || entry->kind != internal::BodyKind::Dynamic) return nullptr;
  return entry->body.get();
}
}  // namespace

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
  type.Name("Rigidbody");
  type.Field("mass", &Rigidbody::mass);
  type.Field("drag", &Rigidbody::drag);
  type.Field("angularDrag", &Rigidbody::angularDrag);
  type.Field("isKinematic", &Rigidbody::isKinematic);
  type.Field("useGravity", &Rigidbody::useGravity);
  type.Field("freezeRotation", &Rigidbody::freezeRotation);
}

void Rigidbody::onEnabled() {
  link_.hooked = true;
  if (auto* physics = world().Find<PhysicsWorld>()) physics->Attach(*this);
}

void Rigidbody::onDisabled() {
  link_.hooked = false;
  if (link_.physics) link_.physics->Detach(*this);
}

Vec3 Rigidbody::velocity() const {
  if (const btRigidBody* body = DynamicBody(link_)) return FromBullet(body->getLinearVelocity());
  return motion_.velocity;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  motion_.velocity = velocity;
  if (btRigidBody* body = DynamicBody(link_)) {
    body->setLinearVelocity(ToBullet(velocity));
    // Bullet does not integrate a sleeping body, so without waking it the new velocity would have
    // no effect.
    body->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (const btRigidBody* body = DynamicBody(link_)) return FromBullet(body->getAngularVelocity());
  return motion_.angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
  // A body with frozen rotation would still turn by a velocity set on it directly.
  motion_.angularVelocity = freezeRotation ? Vec3(0.0f) : velocity;
  if (btRigidBody* body = DynamicBody(link_)) {
    body->setAngularVelocity(ToBullet(motion_.angularVelocity));
    body->activate(true);
  }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  // DynamicBody is null for a kinematic body, so without this return the force would wait in
  // motion_ and push the body once it turned dynamic.
  if (isKinematic) return;
  if (btRigidBody* body = DynamicBody(link_)) {
    // An impulse changes velocity at once by impulse / mass: 10 on a mass of 2 adds 5.
    if (mode == ForceMode::Force) body->applyCentralForce(ToBullet(force));
    else body->applyCentralImpulse(ToBullet(force));
    body->activate(true);
    return;
  }
  (mode == ForceMode::Force ? motion_.force : motion_.impulse) += force;
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (isKinematic == kinematic) return;
  // Assigned before the rebuild because SaveMotion and BuildBody read it; turning kinematic thus
  // zeroes the kept velocity.
  isKinematic = kinematic;
  if (link_.physics) link_.physics->Rebuild(*this);
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* body = DynamicBody(link_);
  // False for kinematic bodies, even those Simulate has put to sleep.
  return body && !body->isActive();
}

}  // namespace engine
