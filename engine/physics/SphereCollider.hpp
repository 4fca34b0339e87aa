#pragma once
// A sphere around `center`; under a non-uniform scale it takes the largest axis.
#include "engine/physics/Collider.hpp"

namespace engine {

class SphereCollider : public Collider {
 public:
  ColliderShape shape() const override;

  static void Describe(TypeBuilder<SphereCollider>& type);

  // Fields
  PhysicsField<float> radius = 0.5f;
};

}  // namespace engine
