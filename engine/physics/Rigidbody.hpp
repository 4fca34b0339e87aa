#pragma once
// Makes its object a physics body built from the colliders on the same object. A dynamic body is
// moved by the simulation and writes its placement back to the transform after every step; a
// kinematic one follows its transform and pushes dynamic bodies out of its way. A position or
// rotation set directly on the transform takes effect at the next step either way.
//
// Drag is a linear damping factor applied after each step, v <- v / (1 + drag * dt) (the same for
// angular velocity with angularDrag), so a drag of 20 stops a rolling body within a second.
// Deactivating the object takes the body out of the world; it comes back at rest.
// A dynamic body fast enough to pass its own middle through a surface within one step is swept
// along the step and stops where it first touches, so thin fast bodies never tunnel through thin
// solids.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/PhysicsField.hpp"
#include "engine/physics/PhysicsLink.hpp"

namespace engine {

namespace internal {
struct ObjectEntry;
struct PhysicsAccess;
}  // namespace internal

enum class ForceMode {
  Force,    // a continuous force, integrated over the next step
  Impulse,  // a change of momentum at once
};

class Rigidbody : public Component {
 public:
  // Hooks
  void onEnabled() override;
  void onDisabled() override;

  // Motion
  Vec3 velocity() const;
  void SetVelocity(const Vec3& velocity);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& velocity);
  // Ignored by kinematic bodies.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  // Kind
  // Switching to dynamic keeps the current placement and starts from the velocity last set
  // (zero unless SetVelocity was called while kinematic).
  void SetKinematic(bool kinematic);
  // A resting dynamic body is put to sleep and costs nothing until something touches it.
  bool IsSleeping() const;

  static void Describe(TypeBuilder<Rigidbody>& type);

  // Fields
  PhysicsField<float> mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  PhysicsField<bool> isKinematic = false;
  PhysicsField<bool> useGravity = true;
  PhysicsField<bool> freezeRotation = false;

 private:
  friend struct internal::PhysicsAccess;

  // Motion kept while the body is not in the simulation; a copy starts at rest.
  struct Motion {
    Motion() = default;
    Motion(const Motion&) {}
    Motion& operator=(const Motion&) { return *this; }
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};
    Vec3 force{0.0f};    // waiting for the next step
    Vec3 impulse{0.0f};  // waiting for the body to be built
  };

  PhysicsLink<internal::ObjectEntry> link_;
  Motion motion_;
};

}  // namespace engine
