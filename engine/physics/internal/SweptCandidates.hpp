#pragma once
// The broadphase's candidates for a shape swept along a straight path, turning on the way: every
// Bullet object whose box, widened by the shape's own box, the path crosses. These are the
// objects Bullet's convexSweepTest tries, found by walking the broadphase's two trees directly
// with the box around the whole sweep as the test at each branch, which costs a fraction of
// Bullet's ray walk for the short sweeps of one step.
#include <btBulletCollisionCommon.h>

namespace engine::internal {

class SweptCandidates {
 public:
  SweptCandidates(const btConvexShape& shape, const btTransform& from, const btTransform& to);

  // Offers each candidate to `visit` (bool(btCollisionObject&)) until it answers false.
  template <class Visit>
  void ForEach(const btCollisionWorld& world, Visit&& visit) const {
    const auto& broadphase = static_cast<const btDbvtBroadphase&>(*world.getBroadphase());
    for (const btDbvt& tree : broadphase.m_sets) {
      if (tree.m_root && !Walk(*tree.m_root, visit)) return;
    }
  }

 private:
  template <class Visit>
  bool Walk(const btDbvtNode& node, Visit& visit) const {
    if (!Overlaps(node.volume)) return true;
    if (node.isinternal()) return Walk(*node.childs[1], visit) && Walk(*node.childs[0], visit);
    if (!Crosses(node.volume)) return true;
    const auto* proxy = static_cast<const btBroadphaseProxy*>(node.data);
    return visit(*static_cast<btCollisionObject*>(proxy->m_clientObject));
  }

  bool Overlaps(const btDbvtVolume& volume) const;
  // The path against the volume widened by the shape's box, as Bullet's ray walk tests it.
  bool Crosses(const btDbvtVolume& volume) const;

  btVector3 from_;
  btVector3 run_;
  btVector3 low_;   // the shape's box around its centre, over the whole turn
  btVector3 high_;
  btVector3 sweptLow_;  // the box around the whole sweep
  btVector3 sweptHigh_;
};

// Bullet's convexSweepTest over the candidates above: each is offered to the callback, and those
// it takes are cast by Bullet, `allowance` the depth the shape may sink before it counts as a hit.
void ConvexSweep(const btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                 const btTransform& to, btCollisionWorld::ConvexResultCallback& callback, btScalar allowance);

}  // namespace engine::internal
