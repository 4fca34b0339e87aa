#include "engine/physics/internal/SolidCast.hpp"

#include <algorithm>
#include <optional>

#include "engine/physics/internal/BulletMath.hpp"
#include "engine/physics/internal/BulletSolids.hpp"
#include "engine/physics/internal/SweptCandidates.hpp"

namespace engine::internal {

namespace {

// As Bullet's cast: an advance ends this close to the allowed depth, and gives up after so many.
// Each advance aims half of it short, so rounding never carries a body past the allowed depth.
constexpr float kCloseEnough = 0.001f;
constexpr float kAimShort = 0.5f * kCloseEnough;
constexpr int kMostAdvances = 64;
constexpr float kNoApproach = 1e-7f;

struct Touch {
  float fraction;
  Vec3 normal;  // from the box to the mover
};

bool CastsItself(const btCollisionShape& mover, const btCollisionShape& other) {
  const int type = mover.getShapeType();
  return other.getShapeType() == BOX_SHAPE_PROXYTYPE && (type == BOX_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE);
}

btTransform Between(const btTransform& from, const btTransform& to, float share) {
  return btTransform(from.getRotation().slerp(to.getRotation(), share), from.getOrigin().lerp(to.getOrigin(), share));
}

// Each advance covers the gap at the fastest the mover's surface could close it along the gap's
// direction: its travel towards the box, plus its turn times its reach.
std::optional<Touch> FirstTouch(const btConvexShape& mover, const btTransform& from, const btTransform& to,
                                const Solid& box, float allowance) {
  const Vec3 run = FromBullet(to.getOrigin() - from.getOrigin());
  const float turn = from.getRotation().angleShortestPath(to.getRotation());
  const float reach = Reach(*SolidOf(mover, from));
  float share = 0.0f;
  for (int advance = 0; advance <= kMostAdvances; ++advance) {
    const Gap gap = GapToBox(*SolidOf(mover, Between(from, to, share)), box);
    const float closing = std::max(0.0f, -glm::dot(run, gap.normal)) + turn * reach;
    if (advance == 0 && closing <= kNoApproach) return std::nullopt;
    const float left = gap.distance + allowance;
    if (left <= kCloseEnough) return Touch{share, gap.normal};
    if (closing <= kNoApproach) return std::nullopt;
    share += (left - kAimShort) / closing;
    if (share > 1.0f) return std::nullopt;
  }
  return std::nullopt;
}

// One candidate tried as convexSweepTest would: a box met by a box or capsule found here, any
// other pair by Bullet's cast.
void TryCandidate(btCollisionObject& object, const btConvexShape& shape, const btTransform& from, const btTransform& to,
                  btCollisionWorld::ConvexResultCallback& callback, btScalar allowance) {
  if (!callback.needsCollision(object.getBroadphaseHandle())) return;
  const btCollisionShape& other = *object.getCollisionShape();
  if (!CastsItself(shape, other)) {
    btCollisionWorld::objectQuerySingle(&shape, from, to, &object, &other, object.getWorldTransform(), callback, allowance);
    return;
  }
  const std::optional<Touch> touch = FirstTouch(shape, from, to, *SolidOf(other, object.getWorldTransform()), allowance);
  if (!touch || touch->fraction >= callback.m_closestHitFraction) return;
  btCollisionWorld::LocalConvexResult result(&object, nullptr, ToBullet(touch->normal), Between(from, to, touch->fraction).getOrigin(),
                                             touch->fraction);
  callback.addSingleResult(result, true);
}

}  // namespace

void SweepThroughWorld(const btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                       const btTransform& to, btCollisionWorld::ConvexResultCallback& callback, btScalar allowance) {
  const SweptCandidates candidates(shape, from, to);
  candidates.ForEach(world, [&](btCollisionObject& object) {
    if (callback.m_closestHitFraction == 0.0f) return false;
    TryCandidate(object, shape, from, to, callback, allowance);
    return true;
  });
}

}  // namespace engine::internal
