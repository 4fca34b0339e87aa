#include "engine/physics/internal/FastMotion.hpp"

#include <algorithm>

#include "engine/physics/internal/BulletMath.hpp"
#include "engine/physics/internal/SolidCast.hpp"
#include "engine/physics/internal/SweptCandidates.hpp"

namespace engine::internal {

namespace {

// A step closing on a surface by no more than this runs along it: a body resting or sliding on
// the ground is never swept back.
constexpr btScalar kGrazing = 1e-4f;

// A part swept whole may close on a surface it already touches by this much: sliding along the
// ground is never swept back.
constexpr btScalar kWholeSweepAllowance = 0.01f;

bool IsCompound(const ObjectEntry& entry) { return entry.bodyShape && entry.bodyShape->isCompound(); }

// A ball in its middle stands for a round part; a flat or long part tilted as it lands would
// have its ends deep in the surface by the time its middle's ball touches, so it is swept whole.
bool SweptWhole(const ObjectEntry& entry) {
  if (IsCompound(entry) || entry.parts.size() != 1) return false;
  return entry.parts.front()->bulletShape->getShapeType() != SPHERE_SHAPE_PROXYTYPE;
}

// The nearest solid the moving ball meets head on; not its own body, nor a trigger, nor what the
// body's collision groups let it pass.
class FirstSolidAhead : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  FirstSolidAhead(const btCollisionObject& mover, const btVector3& from, const btVector3& to, bool passesTouching)
      : ClosestConvexResultCallback(from, to), mover_(mover), motion_(to - from), passesTouching_(passesTouching) {
    m_collisionFilterGroup = mover.getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = mover.getBroadphaseHandle()->m_collisionFilterMask;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return other != &mover_ && other->hasContactResponse();
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.dot(motion_) > -kGrazing) return m_closestHitFraction;
    // Touching already when the step began: the solver's contacts hold it there, not the sweep.
    if (passesTouching_ && result.m_hitFraction <= 0.0f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

 private:
  const btCollisionObject& mover_;
  btVector3 motion_;
  bool passesTouching_;
};

struct Touch {
  btScalar travel = 1.0f;  // share of the step made before touching; 1: touched nothing
  btVector3 normal{0.0f, 0.0f, 0.0f};
};

// Where the inner ball of `part` first meets a solid on its way from `from` to `to`.
Touch PartTouch(const btCollisionWorld& world, const btRigidBody& body, const ColliderEntry& part,
                const btTransform& from, const btTransform& to) {
  const btVector3 start = from * ToBullet(part.offset);
  const btVector3 end = to * ToBullet(part.offset);
  if ((end - start).length2() <= part.innerRadius * part.innerRadius) return {};
  const bool whole = SweptWhole(*part.owner);
  FirstSolidAhead solids(body, start, end, whole);
  if (whole) {
    const auto& shape = static_cast<const btConvexShape&>(*part.bulletShape);
    SweepThroughWorld(world, shape, btTransform(from.getRotation(), start), btTransform(to.getRotation(), end), solids,
                      kWholeSweepAllowance);
  } else {
    const btSphereShape ball(part.innerRadius);
    ConvexSweep(world, ball, btTransform(btQuaternion::getIdentity(), start), btTransform(btQuaternion::getIdentity(), end),
                solids, 0.0f);
  }
  if (!solids.hasHit()) return {};
  return Touch{solids.m_closestHitFraction, solids.m_hitNormalWorld};
}

// Stopped at the surface, the body keeps no speed into it: a surface only just touched makes no
// contact for the solver, and the body would hang there, swept back every step.
void StopAgainst(btRigidBody& body, const btVector3& normal) {
  const btVector3 velocity = body.getLinearVelocity();
  const btScalar into = velocity.dot(normal);
  if (into < 0.0f) body.setLinearVelocity(velocity - normal * into);
}

}  // namespace

void SetUpSweep(btRigidBody& body, const ObjectEntry& entry) {
  if (entry.parts.size() != 1 || IsCompound(entry) || SweptWhole(entry)) return;
  const float radius = entry.parts.front()->innerRadius;
  body.setCcdSweptSphereRadius(radius);
  body.setCcdMotionThreshold(radius);
}

void CompoundSweeps::Note(const std::vector<ObjectEntry*>& dynamic) {
  starts_.clear();
  for (ObjectEntry* entry : dynamic) {
    if ((IsCompound(*entry) || SweptWhole(*entry)) && entry->body->isActive()) starts_.push_back(Start{entry, entry->body->getWorldTransform()});
  }
}

void CompoundSweeps::Clamp(const btCollisionWorld& world) {
  for (const Start& start : starts_) {
    btRigidBody& body = *start.entry->body;
    const btTransform end = body.getWorldTransform();
    Touch first;
    for (const ColliderEntry* part : start.entry->parts) {
      const Touch touch = PartTouch(world, body, *part, start.placement, end);
      if (touch.travel < first.travel) first = touch;
    }
    if (first.travel >= 1.0f) continue;
    body.proceedToTransform(btTransform(start.placement.getRotation().slerp(end.getRotation(), first.travel),
                                        start.placement.getOrigin().lerp(end.getOrigin(), first.travel)));
    StopAgainst(body, first.normal.normalized());
  }
  starts_.clear();
}

}  // namespace engine::internal
