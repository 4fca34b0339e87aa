/*
 * Finds the broadphase objects a swept convex shape may meet and casts the shape against them. The
 * constructor works out the shape's box around its centre and the box round the whole sweep. The
 * tree walk tests Overlaps on each node it reaches and Crosses on the leaves that pass, and
 * ConvexSweep supplies the visitor that filters and casts.
 */
#include "engine/physics/internal/SweptCandidates.hpp"

#include <algorithm>

#include <LinearMath/btTransformUtil.h>

namespace engine::internal {

SweptCandidates::SweptCandidates(const btConvexShape& shape, const btTransform& from, const btTransform& to)
    : from_(from.getOrigin()), run_(to.getOrigin() - from.getOrigin()) {
  // The shape's box over the turn, as convexSweepTest widens its ray.
  btVector3 linear;
  btVector3 angular;
  btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
  btTransform turned;
  turned.setIdentity();
  turned.setRotation(from.getRotation());
  // The transform has no origin and the linear velocity is zero, so the box stays relative to the
  // shape's centre.
  shape.calculateTemporalAabb(turned, btVector3(0.0f, 0.0f, 0.0f), angular, 1.0f, low_, high_);
  sweptLow_ = from_ + low_;
  sweptHigh_ = from_ + high_;
  sweptLow_.setMin(to.getOrigin() + low_);
  sweptHigh_.setMax(to.getOrigin() + high_);
}

bool SweptCandidates::Overlaps(const btDbvtVolume& volume) const {
  const btVector3& mins = volume.Mins();
  const btVector3& maxs = volume.Maxs();
  return mins.x() <= sweptHigh_.x() && maxs.x() >= sweptLow_.x() && mins.y() <= sweptHigh_.y() &&
         maxs.y() >= sweptLow_.y() && mins.z() <= sweptHigh_.z() && maxs.z() >= sweptLow_.z();
}

bool SweptCandidates::Crosses(const btDbvtVolume& volume) const {
  // Widening the volume lets the shape's centre be tested as a point. With a volume from 4 to 6, a
  // shape box from -1 to 1 and a run from 0 to 10, the centre is within 3 to 7, so enter is 0.3
  // and leave 0.7.
  const btVector3 low = volume.Mins() - high_;
  const btVector3 high = volume.Maxs() - low_;
  btScalar enter = 0.0f;
  btScalar leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar start = from_[axis];
    const btScalar run = run_[axis];
    // With no movement on this axis the division is impossible: the start is either between the
    // planes for the whole path or never.
    if (run == 0.0f) {
      if (start < low[axis] || start > high[axis]) return false;
      continue;
    }
    btScalar entering = (low[axis] - start) / run;
    btScalar leaving = (high[axis] - start) / run;
    if (entering > leaving) std::swap(entering, leaving);
    enter = std::max(enter, entering);
    leave = std::min(leave, leaving);
    if (enter > leave) return false;
  }
  return true;
}

void ConvexSweep(const btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                 const btTransform& to, btCollisionWorld::ConvexResultCallback& callback, btScalar allowance) {
  const SweptCandidates candidates(shape, from, to);
  candidates.ForEach(world, [&](btCollisionObject& object) {
    // Nothing can be nearer than a hit at the very start, so false ends the walk.
    if (callback.m_closestHitFraction == 0.0f) return false;
    if (callback.needsCollision(object.getBroadphaseHandle())) {
      btCollisionWorld::objectQuerySingle(&shape, from, to, &object, object.getCollisionShape(), object.getWorldTransform(),
                                          callback, allowance);
    }
    return true;
  });
}

}  // namespace engine::internal
