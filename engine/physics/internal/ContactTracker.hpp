#pragma once
// Which pairs of solid colliders touch, step by step, so that a contact begin is reported once.
// A pair starts touching when a contact point is within kTouchDistance, and stays touching while
// Bullet keeps any contact point for it, so resting jitter never reports a second begin.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine::internal {

struct ColliderEntry;
class EventQueue;

class ContactTracker {
 public:
  static constexpr float kTouchDistance = 0.002f;

  // Reads this step's contact manifolds and queues a contact for each pair that began touching.
  void Update(btDispatcher& dispatcher, EventQueue& events);
  // A collider leaving the world; touching it again later is a new contact.
  void Forget(const ColliderEntry& collider);
  std::size_t touchingCount() const { return touching_.size(); }

 private:
  struct Touch {
    std::uint64_t key;  // lower serial, then higher: the delivery order
    const btPersistentManifold* manifold;
    bool close;  // a point within kTouchDistance
  };
  void Begin(const btPersistentManifold& manifold, EventQueue& events);

  std::vector<Touch> current_;
  std::vector<std::uint64_t> touching_;  // sorted
  std::vector<std::uint64_t> next_;
};

}  // namespace engine::internal
