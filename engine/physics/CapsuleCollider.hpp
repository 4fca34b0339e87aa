#pragma once
// A capsule along the object's local y: `height` end to end, caps included (never less than two
// radii), `radius` round.
#include "engine/physics/Collider.hpp"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  ColliderShape shape() const override;

  static void Describe(TypeBuilder<CapsuleCollider>& type);

  // Fields
  PhysicsField<float> radius = 0.5f;
  PhysicsField<float> height = 2.0f;
};

}  // namespace engine
