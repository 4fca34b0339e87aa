/*
 * Offers the box's edge lengths as a ranged field and hands them over unscaled, leaving scale to
 * the shape's own ScaledBy.
 */
#include "engine/physics/BoxCollider.hpp"

namespace engine {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
  type.Name("BoxCollider");
  type.Inherit<Collider>();
  type.Field("size", &BoxCollider::size, InRange(0, kLargestColliderSize));
}

ColliderShape BoxCollider::shape() const {
  ColliderShape result;
  result.kind = ColliderShape::Kind::Box;
  result.size = size;
  return result;
}

}  // namespace engine
