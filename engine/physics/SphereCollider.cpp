/*
 * Describes a sphere collider's radius and returns it unscaled as a ColliderShape; BulletScene
 * applies the object's scale when it builds the body.
 */
#include "engine/physics/SphereCollider.hpp"

namespace engine {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
  type.Name("SphereCollider");
  type.Inherit<Collider>();
  type.Field("radius", &SphereCollider::radius, InRange(0, kLargestColliderSize));
}

ColliderShape SphereCollider::shape() const {
  ColliderShape result;
  result.kind = ColliderShape::Kind::Sphere;
  result.radius = radius;
  return result;
}

}  // namespace engine
