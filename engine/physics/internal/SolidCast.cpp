#include "engine/physics/internal/SolidCast.hpp"

#include <algorithm>
#include <optional>

#include "engine/physics/internal/BulletMath.hpp"
#include "engine/physics/internal/BulletSolids.hpp"

#include <LinearMath/btTransformUtil.h>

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

// The broadphase's candidates along the swept box, each tried as convexSweepTest would.
class Candidates : public btBroadphaseRayCallback {
 public:
  Candidates(const btConvexShape& shape, const btTransform& from, const btTransform& to,
             btCollisionWorld::ConvexResultCallback& callback, btScalar allowance)
      : shape_(shape), from_(from), to_(to), callback_(callback), allowance_(allowance) {
    const btVector3 run = to.getOrigin() - from.getOrigin();
    const btVector3 direction = run.fuzzyZero() ? btVector3(0.0f, 0.0f, 0.0f) : run.normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = direction.dot(run);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (callback_.m_closestHitFraction == 0.0f) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!callback_.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape& other = *object->getCollisionShape();
    if (!CastsItself(shape_, other)) {
      btCollisionWorld::objectQuerySingle(&shape_, from_, to_, object, &other, object->getWorldTransform(), callback_,
                                          allowance_);
      return true;
    }
    const std::optional<Touch> touch = FirstTouch(shape_, from_, to_, *SolidOf(other, object->getWorldTransform()), allowance_);
    if (!touch || touch->fraction >= callback_.m_closestHitFraction) return true;
    btCollisionWorld::LocalConvexResult result(object, nullptr, ToBullet(touch->normal),
                                               Between(from_, to_, touch->fraction).getOrigin(), touch->fraction);
    callback_.addSingleResult(result, true);
    return true;
  }

 private:
  const btConvexShape& shape_;
  const btTransform& from_;
  const btTransform& to_;
  btCollisionWorld::ConvexResultCallback& callback_;
  btScalar allowance_;
};

}  // namespace

void SweepThroughWorld(const btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                       const btTransform& to, btCollisionWorld::ConvexResultCallback& callback, btScalar allowance) {
  btVector3 linear;
  btVector3 angular;
  btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
  btTransform turned;
  turned.setIdentity();
  turned.setRotation(from.getRotation());
  btVector3 low;
  btVector3 high;
  shape.calculateTemporalAabb(turned, btVector3(0.0f, 0.0f, 0.0f), angular, 1.0f, low, high);
  Candidates candidates(shape, from, to, callback, allowance);
  // convexSweepTest reaches the broadphase the same way from its const world.
  const_cast<btBroadphaseInterface*>(world.getBroadphase())->rayTest(from.getOrigin(), to.getOrigin(), candidates, low, high);
}

}  // namespace engine::internal
