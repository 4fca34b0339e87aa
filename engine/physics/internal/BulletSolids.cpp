/*
 * Turns Bullet's box, sphere and capsule shapes, placed in the world, into Solids, and answers
 * beforehand whether an object's shapes can all be turned so. SolidOf gives none for a compound,
 * so the children HasSolids looked at have to be passed to it one by one, each with its own
 * placement.
 */
#include "engine/physics/internal/BulletSolids.hpp"

#include "engine/physics/internal/BulletMath.hpp"

namespace engine::internal {

namespace {
// Must name the same shape types as the switch in SolidOf, or HasSolids would promise solids that
// SolidOf does not give.
bool IsKnown(int shapeType) {
  return shapeType == BOX_SHAPE_PROXYTYPE || shapeType == SPHERE_SHAPE_PROXYTYPE ||
         shapeType == CAPSULE_SHAPE_PROXYTYPE;
}

glm::mat3 AxesOf(const btMatrix3x3& basis) {
  return glm::mat3(FromBullet(basis.getColumn(0)), FromBullet(basis.getColumn(1)), FromBullet(basis.getColumn(2)));
}
}  // namespace

std::optional<Solid> SolidOf(const btCollisionShape& shape, const btTransform& placement) {
  const Vec3 center = FromBullet(placement.getOrigin());
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      // Bullet's box holds its margin inside the half extents.
      const auto& box = static_cast<const btBoxShape&>(shape);
      return Solid::Box(center, AxesOf(placement.getBasis()), FromBullet(box.getHalfExtentsWithMargin()));
    }
    case SPHERE_SHAPE_PROXYTYPE:
      return Solid::Ball(center, static_cast<const btSphereShape&>(shape).getRadius());
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      // Runs from the centre to the middle of one round cap. The half height leaves the caps out:
      // a capsule 3 long with radius 0.5 gives an axis of length 1.
      const Vec3 axis = FromBullet(placement.getBasis().getColumn(capsule.getUpAxis())) * capsule.getHalfHeight();
      return Solid::Capsule(center, axis, capsule.getRadius());
    }
    default:
      return std::nullopt;
  }
}

bool HasSolids(const btCollisionObject& object) {
  const btCollisionShape& shape = *object.getCollisionShape();
  if (!shape.isCompound()) return IsKnown(shape.getShapeType());
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  // An empty compound passes; a compound nested in another fails, as IsKnown takes no compound.
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    if (!IsKnown(compound.getChildShape(i)->getShapeType())) return false;
  }
  return true;
}

}  // namespace engine::internal
