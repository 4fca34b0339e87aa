#include "engine/physics/internal/TriggerTracker.hpp"

#include <algorithm>

#include "engine/physics/internal/BulletScene.hpp"
#include "engine/physics/internal/ColliderEntry.hpp"
#include "engine/physics/internal/EventQueue.hpp"

namespace engine::internal {

namespace {
std::uint64_t PairKey(const ColliderEntry& trigger, const ColliderEntry& other) {
  return (static_cast<std::uint64_t>(trigger.serial) << 32) | other.serial;
}
}  // namespace

void TriggerTracker::Update(btCollisionWorld& world, const std::vector<ColliderEntry*>& triggers,
                            EventQueue& events) {
  current_.clear();
  btOverlappingPairCache& worldPairs = *world.getPairCache();
  for (ColliderEntry* trigger : triggers) {
    auto& ghost = static_cast<btPairCachingGhostObject&>(*trigger->bulletObject);
    btBroadphasePairArray& pairs = ghost.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const btBroadphasePair* pair = worldPairs.findPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
      if (!pair || !pair->m_algorithm) continue;
      manifolds_.resize(0);
      pair->m_algorithm->getAllContactManifolds(manifolds_);
      for (int m = 0; m < manifolds_.size(); ++m) Collect(*trigger, ghost, *manifolds_[m]);
    }
  }
  std::sort(current_.begin(), current_.end(), [](const Overlap& a, const Overlap& b) { return a.key < b.key; });
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Overlap& a, const Overlap& b) { return a.key == b.key; }),
                 current_.end());

  entered_.clear();
  std::size_t was = 0;
  std::size_t now = 0;
  while (was < inside_.size() || now < current_.size()) {
    if (now == current_.size() || (was < inside_.size() && inside_[was].key < current_[now].key)) {
      events.Push(EventQueue::Kind::Exited, *inside_[was].trigger, *inside_[was].other);
      ++was;
    } else if (was == inside_.size() || current_[now].key < inside_[was].key) {
      entered_.push_back(current_[now++]);
    } else {
      ++was;
      ++now;
    }
  }
  for (const Overlap& overlap : entered_) events.Push(EventQueue::Kind::Entered, *overlap.trigger, *overlap.other);
  inside_.swap(current_);
}

void TriggerTracker::Collect(ColliderEntry& trigger, const btCollisionObject& ghost,
                             const btPersistentManifold& manifold) {
  const bool ghostFirst = manifold.getBody0() == &ghost;
  const btCollisionObject& other = *(ghostFirst ? manifold.getBody1() : manifold.getBody0());
  for (int j = 0; j < manifold.getNumContacts(); ++j) {
    const btManifoldPoint& point = manifold.getContactPoint(j);
    if (point.getDistance() >= 0.0f) continue;
    ColliderEntry* hit = BulletScene::ColliderOf(other, ghostFirst ? point.m_index1 : point.m_index0);
    // An object's own colliders are not "inside" its trigger.
    if (!hit || hit->trigger || hit->owner == trigger.owner) continue;
    current_.push_back(Overlap{PairKey(trigger, *hit), &trigger, hit});
  }
}

void TriggerTracker::Forget(ColliderEntry& collider, bool reportToTrigger, EventQueue& events) {
  for (const Overlap& overlap : inside_) {
    if (overlap.trigger != &collider && overlap.other != &collider) continue;
    // An enter not yet delivered is simply withdrawn: no exit without an enter.
    if (events.CancelEnter(*overlap.trigger, *overlap.other)) continue;
    if (overlap.trigger == &collider && !reportToTrigger) continue;
    events.Push(EventQueue::Kind::Exited, *overlap.trigger, *overlap.other);
  }
  std::erase_if(inside_, [&](const Overlap& overlap) { return overlap.trigger == &collider || overlap.other == &collider; });
}

}  // namespace engine::internal
