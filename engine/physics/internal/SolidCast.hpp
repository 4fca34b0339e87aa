#pragma once
// Sweeps a box or capsule, moving and turning, through the world as Bullet's convexSweepTest does,
// but finds where it meets a box (the ground, a wall, a crate) itself: conservative advancement
// on the gap of SolidOverlap, where Bullet runs GJK, often with a penetration solve, at every
// advance. Other pairs of shapes still go through Bullet's own cast.
#include <btBulletCollisionCommon.h>

namespace engine::internal {

// Like convexSweepTest: every solid the callback lets through is offered, with the share of the
// motion made before the shape sinks `allowance` into it.
void SweepThroughWorld(const btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                       const btTransform& to, btCollisionWorld::ConvexResultCallback& callback, btScalar allowance);

}  // namespace engine::internal
