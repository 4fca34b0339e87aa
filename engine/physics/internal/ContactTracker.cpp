/*
 * Boils the dispatcher's manifolds down to a sorted list of collider pairs and merges it with the
 * sorted pairs kept from the step before; a pair found only in the new list leads to an event.
 * Only touching_ carries meaning from one Update to the next, while current_ and next_ are
 * refilled each time and stay members to reuse their memory. The manifold pointers in current_ are
 * used only within the Update that gathered them.
 */
#include "engine/physics/internal/ContactTracker.hpp"

#include <algorithm>

#include "engine/physics/internal/BulletScene.hpp"
#include "engine/physics/internal/ColliderEntry.hpp"
#include "engine/physics/internal/EventQueue.hpp"

namespace engine::internal {

namespace {
bool HasPointWithin(const btPersistentManifold& manifold, float distance) {
  for (int j = 0; j < manifold.getNumContacts(); ++j) {
    if (manifold.getContactPoint(j).getDistance() <= distance) return true;
  }
  return false;
}

// The same key whichever way round Bullet holds the pair: serials 7 and 3 give 3 in the upper half
// and 7 in the lower, as do 3 and 7.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (b < a) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}
}  // namespace

void ContactTracker::Update(btDispatcher& dispatcher, EventQueue& events) {
  current_.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    // Bullet can keep a manifold for a pair that is near but has no points; reading point 0 below
    // needs at least one.
    if (manifold.getNumContacts() == 0) continue;
    const btCollisionObject& body0 = *manifold.getBody0();
    const btCollisionObject& body1 = *manifold.getBody1();
    // Triggers report overlaps, not contacts.
    if (!body0.hasContactResponse() || !body1.hasContactResponse()) continue;
    // One manifold holds one pair of (compound child) shapes, so any point names the colliders.
    const btManifoldPoint& first = manifold.getContactPoint(0);
    const std::uint32_t serial0 = BulletScene::SerialOf(body0, first.m_index0);
    const std::uint32_t serial1 = BulletScene::SerialOf(body1, first.m_index1);
    if (serial0 == 0 || serial1 == 0) continue;
    current_.push_back(Touch{PairKey(serial0, serial1), &manifold, HasPointWithin(manifold, kTouchDistance)});
  }
  std::sort(current_.begin(), current_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });

  // Merge with last step's pairs: kept while any point remains, begun when a point comes close.
  next_.clear();
  // Both lists ascend, so one forward walk is enough. With touching_ {5, 9} and current_ {7, 9},
  // key 7 stops at 9 and is new, 9 matches, and 5 is left out of next_ and so has ended.
  std::size_t was = 0;
  for (std::size_t i = 0; i < current_.size();) {
    const std::uint64_t key = current_[i].key;
    const btPersistentManifold* closest = nullptr;
    // Several manifolds can share one key; taking the whole run at once puts the key into next_
    // once and begins the pair at most once.
    for (; i < current_.size() && current_[i].key == key; ++i) {
      if (current_[i].close && !closest) closest = current_[i].manifold;
    }
    while (was < touching_.size() && touching_[was] < key) ++was;
    const bool wasTouching = was < touching_.size() && touching_[was] == key;
    // A pair whose nearest point is 0.005 away is not recorded yet, so it can still begin in a
    // later step; had it been touching, it would stay so.
    if (!wasTouching && !closest) continue;
    next_.push_back(key);
    if (!wasTouching) Begin(*closest, events);
  }
  touching_.swap(next_);
}

// The manifold must hold a point. A pair turned away here is already in next_, so it is not tried
// again while it keeps touching.
void ContactTracker::Begin(const btPersistentManifold& manifold, EventQueue& events) {
  const btManifoldPoint& first = manifold.getContactPoint(0);
  ColliderEntry* a = BulletScene::ColliderOf(*manifold.getBody0(), first.m_index0);
  ColliderEntry* b = BulletScene::ColliderOf(*manifold.getBody1(), first.m_index1);
  if (!a || !b || a->owner == b->owner) return;
  if (b->serial < a->serial) std::swap(a, b);
  events.Push(EventQueue::Kind::Contact, *a, *b);
}

void ContactTracker::Forget(const ColliderEntry& collider) {
  const std::uint64_t serial = collider.serial;
  // Erasing keeps the order of the remaining keys, which the merge in Update relies on.
  std::erase_if(touching_, [serial](std::uint64_t key) { return (key >> 32) == serial || (key & 0xffffffffu) == serial; });
}

}  // namespace engine::internal
