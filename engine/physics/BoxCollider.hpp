#pragma once
// A box centred on `center`, edges `size` in the object's frame.
#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
 public:
  ColliderShape shape() const override;

  static void Describe(TypeBuilder<BoxCollider>& type);

  // Fields
  PhysicsField<Vec3> size{Vec3(1.0f)};
};

}  // namespace engine
