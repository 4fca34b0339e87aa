/*
 * Turns the overlaps of each step into enter and exit events by comparing two lists sorted by key.
 * Sample fills current_ with this step's overlaps, from exact shape tests or from Bullet's
 * contacts. Update then compares it with inside_, queues the differences and swaps the two lists.
 * Forget edits inside_ alone and queues its exits at once.
 */
#include "engine/physics/internal/TriggerTracker.hpp"

#include <algorithm>
#include <utility>

#include "engine/physics/internal/BulletScene.hpp"
#include "engine/physics/internal/BulletSolids.hpp"
#include "engine/physics/internal/ColliderEntry.hpp"
#include "engine/physics/internal/EventQueue.hpp"

namespace engine::internal {

namespace {
// The trigger's serial fills the high half, so overlaps sort by trigger first: trigger 1 with
// other 9 comes before trigger 2 with other 3. The cast comes before the shift to keep the serial
// from being shifted out of a narrower type.
std::uint64_t PairKey(const ColliderEntry& trigger, const ColliderEntry& other) {
  return (static_cast<std::uint64_t>(trigger.serial) << 32) | other.serial;
}
}  // namespace

void TriggerTracker::Sample(btCollisionWorld& world, const std::vector<ColliderEntry*>& triggers) {
  current_.clear();
  btOverlappingPairCache& worldPairs = *world.getPairCache();
  for (ColliderEntry* trigger : triggers) {
    auto& ghost = static_cast<btPairCachingGhostObject&>(*trigger->bulletObject);
    const std::optional<Solid> zone = SolidOf(*ghost.getCollisionShape(), ghost.getWorldTransform());
    btBroadphasePairArray& pairs = ghost.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      // The ghost may be either side of the pair, so the other object is found by comparing client
      // objects.
      const btBroadphaseProxy* otherProxy = pairs[i].m_pProxy0->m_clientObject == &ghost ? pairs[i].m_pProxy1 : pairs[i].m_pProxy0;
      const auto& other = *static_cast<const btCollisionObject*>(otherProxy->m_clientObject);
      if (zone && HasSolids(other)) {
        Test(*trigger, *zone, other);
      } else {
        CollectContacts(*trigger, ghost, pairs[i], worldPairs);
      }
    }
  }
  // Several parts or contact points can add the same two colliders more than once. Sorting puts
  // the repeats side by side, where unique can drop them, and gives Update the order its merge
  // depends on.
  std::sort(current_.begin(), current_.end(), [](const Overlap& a, const Overlap& b) { return a.key < b.key; });
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Overlap& a, const Overlap& b) { return a.key == b.key; }),
                 current_.end());
  sampled_ = true;
}

// Walks both sorted lists together: a key only in inside_ has left, one only in current_ has
// entered, and one in both gives no event. With inside_ holding 1 and 3 and current_ holding 3 and
// 4, it queues an exit for 1, steps past 3 and queues an enter for 4.
void TriggerTracker::Update(EventQueue& events) {
  // A step too short for Bullet to run finds nothing new.
  if (!std::exchange(sampled_, false)) return;
  entered_.clear();
  std::size_t was = 0;
  std::size_t now = 0;
  while (was < inside_.size() || now < current_.size()) {
    if (now == current_.size() || (was < inside_.size() && inside_[was].key < current_[now].key)) {
      events.Push(EventQueue::Kind::Exited, *inside_[was].trigger, *inside_[was].other);
      ++was;
    } else if (was == inside_.size() || current_[now].key < inside_[was].key) {
      // Held back until the merge is done, so that every exit is queued before the first enter.
      entered_.push_back(current_[now++]);
    } else {
      ++was;
      ++now;
    }
  }
  for (const Overlap& overlap : entered_) events.Push(EventQueue::Kind::Entered, *overlap.trigger, *overlap.other);
  // The old list lands in current_, where the next Sample clears it.
  inside_.swap(current_);
}

// Each part of a compound body is tested on its own, so the trigger hears of the very collider.
void TriggerTracker::Test(ColliderEntry& trigger, const Solid& zone, const btCollisionObject& other) {
  const btCollisionShape& shape = *other.getCollisionShape();
  const btTransform& placement = other.getWorldTransform();
  if (!shape.isCompound()) {
    if (Overlaps(zone, *SolidOf(shape, placement))) Add(trigger, BulletScene::ColliderOf(other, -1));
    return;
  }
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    // The child's transform is relative to the compound, so the compound's placement goes on the
    // left to bring the part into the world.
    const std::optional<Solid> part = SolidOf(*compound.getChildShape(i), placement * compound.getChildTransform(i));
    if (Overlaps(zone, *part)) Add(trigger, BulletScene::ColliderOf(other, i));
  }
}

void TriggerTracker::CollectContacts(ColliderEntry& trigger, const btCollisionObject& ghost, const btBroadphasePair& pair,
                                     btOverlappingPairCache& worldPairs) {
  // The contact algorithm is taken from the world's pair for the same two proxies, not from the
  // ghost's own pair. Without one there are no contacts to read.
  const btBroadphasePair* found = worldPairs.findPair(pair.m_pProxy0, pair.m_pProxy1);
  if (!found || !found->m_algorithm) return;
  // The manifolds are appended to the array, so those of the previous pair must go first.
  manifolds_.resize(0);
  found->m_algorithm->getAllContactManifolds(manifolds_);
  for (int m = 0; m < manifolds_.size(); ++m) Collect(trigger, ghost, *manifolds_[m]);
}

void TriggerTracker::Collect(ColliderEntry& trigger, const btCollisionObject& ghost,
                             const btPersistentManifold& manifold) {
  const bool ghostFirst = manifold.getBody0() == &ghost;
  const btCollisionObject& other = *(ghostFirst ? manifold.getBody1() : manifold.getBody0());
  for (int j = 0; j < manifold.getNumContacts(); ++j) {
    const btManifoldPoint& point = manifold.getContactPoint(j);
    // Bullet also keeps points where the shapes are still slightly apart. Only a negative distance
    // is penetration, so touching at exactly 0 does not count, as in the exact test.
    if (point.getDistance() >= 0.0f) continue;
    Add(trigger, BulletScene::ColliderOf(other, ghostFirst ? point.m_index1 : point.m_index0));
  }
}

void TriggerTracker::Add(ColliderEntry& trigger, ColliderEntry* hit) {
  // An object's own colliders are not "inside" its trigger.
  if (!hit || hit->trigger || hit->owner == trigger.owner) return;
  current_.push_back(Overlap{PairKey(trigger, *hit), &trigger, hit});
}

// Ends the overlaps that have the collider on either side, whether as the trigger or as what is
// inside it.
void TriggerTracker::Forget(ColliderEntry& collider, bool reportToTrigger, EventQueue& events) {
  for (const Overlap& overlap : inside_) {
    if (overlap.trigger != &collider && overlap.other != &collider) continue;
    // An enter not yet delivered is simply withdrawn: no exit without an enter.
    if (events.CancelEnter(*overlap.trigger, *overlap.other)) continue;
    if (overlap.trigger == &collider && !reportToTrigger) continue;
    events.Push(EventQueue::Kind::Exited, *overlap.trigger, *overlap.other);
  }
  // Erasing waits until the loop over inside_ is done, and it keeps the remaining entries in key
  // order for the next merge.
  std::erase_if(inside_, [&](const Overlap& overlap) { return overlap.trigger == &collider || overlap.other == &collider; });
}

}  // namespace engine::internal
