/*
 * Offers radius and height as separate ranged fields and copies both unscaled into the shape; a
 * height under two radii passes through here and is raised in ScaledBy.
 */
#include "engine/physics/CapsuleCollider.hpp"

namespace engine {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
  type.Name("CapsuleCollider");
  type.Inherit<Collider>();
  type.Field("radius", &CapsuleCollider::radius, InRange(0, kLargestColliderSize));
  type.Field("height", &CapsuleCollider::height, InRange(0, kLargestColliderSize));
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape result;
  result.kind = ColliderShape::Kind::Capsule;
  result.radius = radius;
  result.height = height;
  return result;
}

}  // namespace engine
