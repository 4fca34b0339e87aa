#pragma once
// Which non-trigger colliders are inside which trigger, step by step. Overlaps come from each
// trigger ghost's broadphase pairs, confirmed by an exact overlap test of the two shapes (or, for
// shapes that test does not know, by a penetrating contact point of Bullet's narrow phase).
#include <cstddef>
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace engine::internal {

struct ColliderEntry;
class EventQueue;
struct Solid;

class TriggerTracker {
 public:
  // Finds this step's overlaps: within the step, once the broadphase has its pairs and the narrow
  // phase its contacts, where Bullet's contacts would be found, before the bodies move.
  void Sample(btCollisionWorld& world, const std::vector<ColliderEntry*>& triggers);
  // Queues the exits, then the enters, since the last step.
  void Update(EventQueue& events);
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
  void Test(ColliderEntry& trigger, const Solid& zone, const btCollisionObject& other);
  void CollectContacts(ColliderEntry& trigger, const btCollisionObject& ghost, const btBroadphasePair& pair,
                       btOverlappingPairCache& worldPairs);
  void Collect(ColliderEntry& trigger, const btCollisionObject& ghost, const btPersistentManifold& manifold);
  void Add(ColliderEntry& trigger, ColliderEntry* hit);

  bool sampled_ = false;  // since the last Update
  std::vector<Overlap> inside_;
  std::vector<Overlap> current_;
  std::vector<Overlap> entered_;
  btManifoldArray manifolds_;
};

}  // namespace engine::internal
