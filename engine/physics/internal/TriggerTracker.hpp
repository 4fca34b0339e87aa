#pragma once
// Which non-trigger colliders are inside which trigger, step by step. Overlaps come from each
// trigger ghost's broadphase pairs, confirmed by a penetrating contact point in the narrow phase.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace engine::internal {

struct ColliderEntry;
class EventQueue;

class TriggerTracker {
 public:
  // Reads this step's overlaps and queues the exits, then the enters, since the last step.
  void Update(btCollisionWorld& world, const std::vector<ColliderEntry*>& triggers, EventQueue& events);
  // A collider leaving the world: its overlaps end now. reportToTrigger: when the collider is
  // itself the trigger, whether its own object hears of what was inside.
  void Forget(ColliderEntry& collider, bool reportToTrigger, EventQueue& events);
  std::size_t overlapCount() const { return inside_.size(); }

 private:
  struct Overlap {
    std::uint64_t key;  // trigger serial, then other serial: the delivery order
    ColliderEntry* trigger;
    ColliderEntry* other;
  };
  void Collect(ColliderEntry& trigger, const btCollisionObject& ghost, const btPersistentManifold& manifold);

  std::vector<Overlap> inside_;
  std::vector<Overlap> current_;
  std::vector<Overlap> entered_;
  btManifoldArray manifolds_;
};

}  // namespace engine::internal
