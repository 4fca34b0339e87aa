/*
 * Casts a convex shape along a straight motion and gives the first blocking surface as a fraction
 * of the motion and a normal. Each Cast builds a new callback and hands it to ConvexSweep, which
 * asks needsCollision about a candidate before casting against it. Contacts then reach
 * addSingleResult, and the nearest one it keeps becomes the Hit.
 */
#include "engine/physics/internal/SolidSweep.hpp"

#include "engine/core/Object.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/internal/BulletMath.hpp"
#include "engine/physics/internal/BulletScene.hpp"
#include "engine/physics/internal/SweptCandidates.hpp"

namespace engine::internal {

namespace {

// Only a surface facing (nearly) straight up is floor. A mover that never climbs must not take
// the top edge of a low box for a slope, or it would end up inside the box.
constexpr float kFloorNormalY = 0.95f;
// A surface the motion meets this flatly (cosine) is being run along, not into.
constexpr float kGrazingCosine = 1e-3f;

bool IsWithin(const Object& object, const Object& ancestor) {
  // The walk starts at the object itself, so the mover's own colliders are left out along with
  // those of its descendants.
  for (const Object* at = &object; at; at = at->parent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

class SolidsInTheWay : public btCollisionWorld::ConvexResultCallback {
 public:
  SolidsInTheWay(const Object& mover, const btVector3& direction) : mover_(mover), direction_(direction) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object->hasContactResponse()) return false;
    const ColliderEntry* collider = BulletScene::ColliderOf(*object, -1);
    if (!collider || collider->trigger || collider->owner->kind == BodyKind::Dynamic) return false;
    return !IsWithin(*collider->owner->object, mover_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    btVector3 normal = normalInWorldSpace
                           ? result.m_hitNormalLocal
                           : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.fuzzyZero()) return m_closestHitFraction;
    normal.normalize();
    // Returning the fraction unchanged drops this surface, so one farther along can still be the
    // answer. For motion along +x, a wall with normal (-1, 0, 0) gives -1 and counts; a side wall
    // with normal (0, 0, 1) gives 0, which is above -0.001, and is passed over.
    if (normal.y() > kFloorNormalY || normal.dot(direction_) > -kGrazingCosine) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    normal_ = normal;
    return result.m_hitFraction;
  }

  const btVector3& normal() const { return normal_; }

 private:
  const Object& mover_;
  btVector3 direction_;
  btVector3 normal_{0.0f, 0.0f, 0.0f};
};

}  // namespace

SolidSweep::SolidSweep(const btCollisionWorld& world, const Collider& mover, const btConvexShape& shape)
    : world_(world), mover_(mover.object()), shape_(shape), rotation_(ToBullet(mover.transform().rotation())) {}

SolidSweep::~SolidSweep() = default;

std::optional<SolidSweep::Hit> SolidSweep::Cast(const Vec3& start, const Vec3& motion) const {
  const btVector3 step = ToBullet(motion);
  // A motion of almost no length has no direction to normalize, so it counts as free.
  if (step.fuzzyZero()) return std::nullopt;
  SolidsInTheWay solids(mover_, step.normalized());
  const btTransform from(rotation_, ToBullet(start));
  // Both ends share one rotation, so the shape slides without turning.
  const btTransform to(rotation_, ToBullet(start) + step);
  ConvexSweep(world_, shape_, from, to, solids, 0.0f);
  if (!solids.hasHit()) return std::nullopt;
  return Hit{solids.m_closestHitFraction, FromBullet(solids.normal())};
}

}  // namespace engine::internal
