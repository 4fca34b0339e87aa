#include "engine/physics/internal/ContactTracker.hpp"

#include <algorithm>

#include "engine/physics/internal/BulletScene.hpp"
#include "engine/physics/internal/ColliderEntry.hpp"
#include "engine/physics/internal/EventQueue.hpp"

namespace engine::internal {

void ContactTracker::Update(btDispatcher& dispatcher, EventQueue& events) {
  current_.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    const int points = manifold.getNumContacts();
    if (points == 0) continue;
    const btCollisionObject& body0 = *manifold.getBody0();
    const btCollisionObject& body1 = *manifold.getBody1();
    // Triggers report overlaps, not contacts.
    if (!body0.hasContactResponse() || !body1.hasContactResponse()) continue;
    // One manifold holds one pair of (compound child) shapes, so any point names the colliders.
    const btManifoldPoint& first = manifold.getContactPoint(0);
    ColliderEntry* a = BulletScene::ColliderOf(body0, first.m_index0);
    ColliderEntry* b = BulletScene::ColliderOf(body1, first.m_index1);
    if (!a || !b || a->owner == b->owner) continue;
    if (b->serial < a->serial) std::swap(a, b);
    const std::uint64_t key = (static_cast<std::uint64_t>(a->serial) << 32) | b->serial;
    // Pairs already touching stay so while any point is kept; only new ones need a close point.
    if (!HasPointWithin(manifold, kTouchDistance) && !WasTouching(key)) continue;
    current_.push_back(Touch{key, a, b});
  }
  std::sort(current_.begin(), current_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });

  next_.clear();
  for (const Touch& touch : current_) {
    if (!next_.empty() && next_.back() == touch.key) continue;
    next_.push_back(touch.key);
    if (!WasTouching(touch.key)) events.Push(EventQueue::Kind::Contact, *touch.first, *touch.second);
  }
  touching_.swap(next_);
}

bool ContactTracker::HasPointWithin(const btPersistentManifold& manifold, float distance) {
  for (int j = 0; j < manifold.getNumContacts(); ++j) {
    if (manifold.getContactPoint(j).getDistance() <= distance) return true;
  }
  return false;
}

bool ContactTracker::WasTouching(std::uint64_t key) const {
  return std::binary_search(touching_.begin(), touching_.end(), key);
}

void ContactTracker::Forget(const ColliderEntry& collider) {
  const std::uint64_t serial = collider.serial;
  std::erase_if(touching_, [serial](std::uint64_t key) { return (key >> 32) == serial || (key & 0xffffffffu) == serial; });
}

}  // namespace engine::internal
