/*
 * Keeps one record per object that has attached colliders or a body, and brings the Bullet scene
 * in line with those records at each step. Attaching, detaching and rebuilding take an object's
 * collision objects down at once and mark its record dirty; the next step builds them again. Moves
 * and field writes are picked up in that step too, before the simulation. Events are queued first
 * and delivered afterwards, and since hooks may detach or destroy things meanwhile, records that
 * leave are retired and freed only when no delivery is running.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/internal/BulletMath.hpp"
#include "engine/physics/internal/BulletScene.hpp"
#include "engine/physics/internal/ContactTracker.hpp"
#include "engine/physics/internal/EventQueue.hpp"
#include "engine/physics/internal/ObjectEntry.hpp"
#include "engine/physics/internal/PhysicsAccess.hpp"
#include "engine/physics/internal/SolidSweep.hpp"
#include "engine/physics/internal/TriggerTracker.hpp"

namespace engine {

using internal::ColliderEntry;
using internal::ObjectEntry;
using internal::PhysicsAccess;
using Clock = std::chrono::steady_clock;

namespace {
double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Leaves serial and hooked alone, so a collider that attaches again keeps its place in the event
// order.
template <class Entry>
void Untie(PhysicsLink<Entry>& link) {
  link.physics = nullptr;
  link.entry = nullptr;
}
}  // namespace

// byObject owns the live records; entries, dirty and moved hold plain pointers to them, so
// RemoveEntry has to clear an entry from all three.
struct PhysicsWorld::Impl {
  Impl() = default;
  ~Impl();

  // Entries
  ObjectEntry& EntryFor(Object& object);
  void MarkDirty(ObjectEntry& entry);
  void Retire(ObjectEntry& entry, ColliderEntry& collider);
  void RemoveEntry(ObjectEntry& entry);
  void ReleaseComponents(ObjectEntry& entry);

  // Stepping
  void BuildDirty();
  void SyncPlacements();
  void Rebuild(ObjectEntry& entry);
  void ReclaimRetired();

  // Walking
  const btConvexShape& WalkShape(const Collider& mover);

  internal::BulletScene scene;
  internal::TriggerTracker triggers;
  internal::ContactTracker contacts;
  internal::EventQueue events;
  std::unordered_map<const Object*, std::unique_ptr<ObjectEntry>> byObject;
  std::vector<ObjectEntry*> entries;
  std::vector<ObjectEntry*> dirty;
  // Takes over the contents of dirty for one pass, so RemoveEntry can erase from dirty while this
  // list is being walked.
  std::vector<ObjectEntry*> building;
  // Entries whose object moved since the last step, as their transforms told them.
  std::vector<ObjectEntry*> moved;
  std::vector<ObjectEntry*> placing;
  // Left records wait here until no event delivery can still name them.
  std::vector<std::unique_ptr<ColliderEntry>> retiredColliders;
  std::vector<std::unique_ptr<ObjectEntry>> retiredEntries;
  // Starts at 1 because serial 0 means not numbered yet.
  std::uint32_t nextSerial = 1;
  // The physics field writes up to the last comparison of every entry's fields.
  std::uint64_t fieldWritesChecked = 0;
  Statistics statistics;
  // The last walker's swept shape, kept while its scaled shape stays the same.
  ColliderShape walkShapeMade;
  std::unique_ptr<btConvexShape> walkShape;
};

// ---- Entries --------------------------------------------------------------------------------

PhysicsWorld::Impl::~Impl() {
  for (ObjectEntry* entry : entries) {
    // The token outlives the object, so it is asked before the object, its transform or its
    // components are touched.
    if (entry->token->alive) {
      ReleaseComponents(*entry);
      entry->object->transform().SetWatcher(nullptr);
    }
    // The components may be gone with their world; build nothing back into them.
    entry->rigidbody = nullptr;
    scene.Teardown(*entry);
  }
}

// Finds the object's record or makes one. A new record becomes the transform's watcher, which is
// how later moves get into the moved list.
ObjectEntry& PhysicsWorld::Impl::EntryFor(Object& object) {
  auto found = byObject.find(&object);
  if (found != byObject.end()) return *found->second;
  auto entry = std::make_unique<ObjectEntry>();
  entry->object = &object;
  entry->token = object.lifeToken();
  entry->index = entries.size();
  entries.push_back(entry.get());
  entry->movedList = &moved;
  object.transform().SetWatcher(entry.get());
  ObjectEntry& result = *entry;
  byObject.emplace(&object, std::move(entry));
  return result;
}

// The flag keeps an entry in the list once, however many changes come before the next step.
void PhysicsWorld::Impl::MarkDirty(ObjectEntry& entry) {
  if (entry.dirty) return;
  entry.dirty = true;
  dirty.push_back(&entry);
}

// Moves ownership without moving the record itself, so pointers held by queued events stay good.
// The collider must belong to this entry, as the search result is used directly.
void PhysicsWorld::Impl::Retire(ObjectEntry& entry, ColliderEntry& collider) {
  collider.attached = false;
  auto found = std::find_if(entry.colliders.begin(), entry.colliders.end(),
                            [&](const auto& owned) { return owned.get() == &collider; });
  retiredColliders.push_back(std::move(*found));
  entry.colliders.erase(found);
}

// Unties the entry's components; used when the physics world goes before its objects.
void PhysicsWorld::Impl::ReleaseComponents(ObjectEntry& entry) {
  for (auto& collider : entry.colliders) {
    auto& link = PhysicsAccess::Link(*collider->collider);
    Untie(link);
    // Another physics world counts from 1 again, so a serial from this one must not carry over.
    link.serial = 0;
  }
  if (entry.rigidbody) Untie(PhysicsAccess::Link(*entry.rigidbody));
}

void PhysicsWorld::Impl::RemoveEntry(ObjectEntry& entry) {
  scene.Teardown(entry);
  while (!entry.colliders.empty()) {
    ColliderEntry& collider = *entry.colliders.back();
    Untie(PhysicsAccess::Link(*collider.collider));
    // With false, the trigger's own object is told nothing about what was inside it.
    triggers.Forget(collider, false, events);
    contacts.Forget(collider);
    Retire(entry, collider);
  }
  if (entry.rigidbody) Untie(PhysicsAccess::Link(*entry.rigidbody));
  entry.rigidbody = nullptr;
  const std::size_t index = entry.index;
  // The last entry fills the gap: removing index 1 of 4 puts the entry from index 3 there and
  // updates its index. If the removed entry is the last, both assignments change nothing.
  entries[index] = entries.back();
  entries[index]->index = index;
  entries.pop_back();
  std::erase(dirty, &entry);
  // Cleared only while it is still this entry, so a different watcher set since then stays.
  if (entry.object->transform().watcher() == &entry) entry.object->transform().SetWatcher(nullptr);
  if (entry.moved) std::erase(moved, &entry);
  entry.movedList = nullptr;
  auto found = byObject.find(entry.object);
  // Ownership moves out before the erase, which would otherwise free the entry while callers still
  // hold a reference to it.
  retiredEntries.push_back(std::move(found->second));
  byObject.erase(found);
}

// ---- Stepping -------------------------------------------------------------------------------

void PhysicsWorld::Impl::BuildDirty() {
  building.swap(dirty);
  for (ObjectEntry* entry : building) {
    entry->dirty = false;
    // Empty entries are dropped here and not in Detach, so a component that leaves and comes back
    // between two steps finds the same record.
    if (entry->colliders.empty() && !entry->rigidbody) {
      RemoveEntry(*entry);
    } else if (!entry->built) {
      scene.Build(*entry);
    }
  }
  building.clear();
}

void PhysicsWorld::Impl::SyncPlacements() {
  // In entry-list order, as a walk over every entry would meet them.
  placing.swap(moved);
  std::sort(placing.begin(), placing.end(), [](const ObjectEntry* a, const ObjectEntry* b) { return a->index < b->index; });
  for (ObjectEntry* entry : placing) {
    entry->moved = false;
    if (!entry->built) continue;
    const Transform& transform = entry->object->transform();
    // A dynamic body's own step wrote this placement; nothing to hand back.
    if (transform.changeCount() == entry->syncedChange) continue;
    entry->syncedChange = transform.changeCount();
    // A new scale changes the shape itself, so the collision objects are made anew; a plain move
    // or turn only updates the existing ones.
    if (transform.lossyScale() != entry->syncedScale) {
      Rebuild(*entry);
    } else {
      scene.Push(*entry);
    }
  }
  placing.clear();
  // Collider and body fields are compared only after one of them was written.
  const std::uint64_t fieldWrites = PhysicsFieldWrites();
  if (fieldWrites == fieldWritesChecked) return;
  // The count was read before the comparison, so a write that lands during the loop still differs
  // at the next step.
  fieldWritesChecked = fieldWrites;
  for (ObjectEntry* entry : entries) {
    if (entry->built && scene.NeedsRebuild(*entry)) Rebuild(*entry);
  }
}

void PhysicsWorld::Impl::Rebuild(ObjectEntry& entry) {
  scene.Teardown(entry);
  scene.Build(entry);
}

void PhysicsWorld::Impl::ReclaimRetired() {
  // A call from inside a hook leaves the records to the outer call, which comes back here after
  // its Dispatch has finished.
  if (events.IsDispatching()) return;
  retiredColliders.clear();
  retiredEntries.clear();
}

// ---- PhysicsWorld ---------------------------------------------------------------------------

namespace {
// Components enabled before the physics world existed join it now.
void AdoptTree(Object& object, const std::function<void(Component&)>& adopt) {
  if (!object.activeInHierarchy()) return;
  for (std::size_t i = 0; i < object.components().size(); ++i) adopt(*object.components()[i]);
  for (Object* child : object.children()) AdoptTree(*child, adopt);
}
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
  world_.Provide<PhysicsWorld>(*this);
  world_.AddSystem(*this);
  const auto adopt = [this](Component& component) {
    if (auto* collider = dynamic_cast<Collider*>(&component)) {
      // hooked without an entry means onEnabled ran before there was a physics world to attach to.
      if (PhysicsAccess::Link(*collider).hooked && collider->enabled) Attach(*collider);
    } else if (auto* body = dynamic_cast<Rigidbody*>(&component)) {
      if (PhysicsAccess::Link(*body).hooked) Attach(*body);
    }
  };
  for (Object* root : std::vector<Object*>(world_.roots())) AdoptTree(*root, adopt);
}

PhysicsWorld::~PhysicsWorld() {
  // Untying comes before the check that the world exists, because Impl's destructor asks each
  // object's token for itself.
  impl_.reset();
  if (!World::Exists(&world_)) return;
  world_.RemoveSystem(*this);
  if (world_.Find<PhysicsWorld>() == this) world_.Withdraw<PhysicsWorld>();
}

// The order matters. Dirty entries are built before placements are synced, so new colliders take
// part in this step. Dynamic placements come back before any hook runs, so hooks see where things
// ended up. Triggers and contacts are both collected before Dispatch, so a hook cannot disturb the
// collecting. A collider attached by a hook is only marked dirty and joins the simulation in the
// next step.
void PhysicsWorld::StepPhysics(float fixedDeltaTime) {
  const Clock::time_point start = Clock::now();
  Impl& impl = *impl_;
  impl.ReclaimRetired();
  impl.BuildDirty();
  impl.SyncPlacements();
  const Clock::time_point simulationStart = Clock::now();
  impl.scene.Simulate(fixedDeltaTime, impl.triggers);
  const Clock::time_point simulationEnd = Clock::now();
  impl.scene.PullDynamicBodies(fixedDeltaTime);
  impl.triggers.Update(impl.events);
  impl.contacts.Update(impl.scene.dispatcher(), impl.events);
  impl.events.Dispatch();
  impl.ReclaimRetired();
  ++impl.statistics.steps;
  impl.statistics.simulationSeconds += SecondsBetween(simulationStart, simulationEnd);
  impl.statistics.stepSeconds += SecondsBetween(start, Clock::now());
}

// Things that were inside a trigger are reported as leaving within this call, not at the next
// step. Objects without a record are ignored.
void PhysicsWorld::OnObjectDestroyed(Object& object) {
  auto found = impl_->byObject.find(&object);
  if (found == impl_->byObject.end()) return;
  impl_->RemoveEntry(*found->second);
  impl_->events.Dispatch();
  impl_->ReclaimRetired();
}

void PhysicsWorld::SetGravity(const Vec3& gravity) { impl_->scene.SetGravity(gravity); }

Vec3 PhysicsWorld::gravity() const { return impl_->scene.gravity(); }

const PhysicsWorld::Statistics& PhysicsWorld::statistics() const { return impl_->statistics; }

void PhysicsWorld::ResetStatistics() { impl_->statistics = Statistics{}; }

std::size_t PhysicsWorld::collisionObjectCount() const { return impl_->scene.objectCount(); }

// ---- Walking --------------------------------------------------------------------------------

namespace {
// Clearance against the floor: the swept shape starts this far above the mover's place.
constexpr float kWalkLift = 0.05f;
// Gap kept to a solid after running into it, so the next sweep starts clear of its surface.
constexpr float kWalkSkin = 0.01f;
// Slides after the first sweep, so one move casts at most three times.
constexpr int kWalkSlides = 2;
}  // namespace

// The returned reference holds until a call with a different scaled shape replaces the cached one.
const btConvexShape& PhysicsWorld::Impl::WalkShape(const Collider& mover) {
  const ColliderShape scaled = mover.shape().ScaledBy(mover.transform().lossyScale());
  if (!walkShape || !(scaled == walkShapeMade)) {
    walkShape = internal::BulletScene::MakeShape(scaled);
    walkShapeMade = scaled;
  }
  return *walkShape;
}

// Sweeps the shape, stops short of what it hits, and sweeps the rest again along the surface. For
// motion (3, 0, 4) against a wall with normal (0, 0, -1) hit at fraction 0.5, travelled is 2.5,
// approach 0.8 and kept 2.4875. That moves (1.4925, 0, 1.99) and leaves (1.5075, 0, 0) to slide.
// If the slide is free, the result is (3, 0, 1.99).
Vec3 PhysicsWorld::AllowedMove(const Collider& mover, const Vec3& motion) const {
  const Transform& placement = mover.transform();
  // The lift is part of start, which is subtracted again on return, so it never shows up in the
  // result.
  const Vec3 start = placement.position() + placement.rotation() * (mover.center.value() * placement.lossyScale()) +
                     Vec3(0.0f, kWalkLift, 0.0f);
  const internal::SolidSweep sweep(impl_->scene.world(), mover, impl_->WalkShape(mover));
  Vec3 at = start;
  Vec3 remaining = motion;
  for (int pass = 0; pass <= kWalkSlides; ++pass) {
    const std::optional<internal::SolidSweep::Hit> hit = sweep.Cast(at, remaining);
    // Free: the move as asked, to the bit, when nothing was in the way.
    if (!hit) return pass == 0 ? motion : at + remaining - start;
    const float length = glm::length(remaining);
    const Vec3 direction = remaining / length;
    Vec3 normal(hit->normal.x, 0.0f, hit->normal.z);
    // Dropping the vertical part keeps slides horizontal. When almost nothing is left, the
    // reversed direction stands in; the rest then projects to zero and the move ends here.
    normal = glm::dot(normal, normal) > kEqualitySquaredDistance ? glm::normalize(normal) : -direction;
    // Back off along the way already swept, so the gap to the surface is at least the skin.
    const float travelled = hit->fraction * length;
    // Nearly parallel hits would make the back-off huge; the lower bound caps it at 0.01 / 0.001 =
    // 10 units, and kept stops at zero, so the mover is never pushed backwards.
    const float approach = std::max(-glm::dot(direction, normal), 1e-3f);
    const float kept = std::max(travelled - kWalkSkin / approach, 0.0f);
    at += direction * kept;
    const Vec3 rest = remaining - direction * kept;
    remaining = rest - normal * glm::dot(rest, normal);
    // Also keeps the next pass from dividing by a length near zero.
    if (glm::dot(remaining, remaining) < kEqualitySquaredDistance) break;
  }
  // Reached when nothing is left to slide or the passes ran out; motion still blocked is dropped.
  return at - start;
}

// ---- Attaching components -------------------------------------------------------------------

void PhysicsWorld::Attach(Collider& collider) {
  auto& link = PhysicsAccess::Link(collider);
  if (link.entry) return;
  ObjectEntry& entry = impl_->EntryFor(collider.object());
  // BuildDirty skips entries that are still built, so the old collision objects go now and the
  // next step builds from the full collider list.
  impl_->scene.Teardown(entry);
  // Given once, at the first attach, so switching a collider off and on does not change its turn
  // in the events.
  if (link.serial == 0) link.serial = impl_->nextSerial++;
  auto record = std::make_unique<ColliderEntry>();
  record->collider = &collider;
  record->owner = &entry;
  record->serial = link.serial;
  link.physics = this;
  link.entry = record.get();
  entry.colliders.push_back(std::move(record));
  impl_->MarkDirty(entry);
}

void PhysicsWorld::Detach(Collider& collider, bool reportToOwnObject) {
  auto& link = PhysicsAccess::Link(collider);
  ColliderEntry* record = link.entry;
  if (!record) return;
  // Untied before any event goes out, so a hook that switches the collider back on attaches it
  // with a fresh record.
  Untie(link);
  ObjectEntry& entry = *record->owner;
  impl_->scene.Teardown(entry);
  impl_->Retire(entry, *record);
  impl_->MarkDirty(entry);
  // The record is already retired but still alive, so the trackers can use it to queue the exits
  // that Dispatch delivers before this call returns.
  impl_->triggers.Forget(*record, reportToOwnObject, impl_->events);
  impl_->contacts.Forget(*record);
  impl_->events.Dispatch();
  impl_->ReclaimRetired();
}

void PhysicsWorld::Attach(Rigidbody& body) {
  auto& link = PhysicsAccess::Link(body);
  if (link.entry) return;
  ObjectEntry& entry = impl_->EntryFor(body.object());
  if (entry.rigidbody) {
    std::string message = body.object().Path();
    message += ": more than one Rigidbody; only the first one moves the object";
    LogWarning(message);
    // The extra body's link stays untied, so detaching or rebuilding it later does nothing.
    return;
  }
  impl_->scene.Teardown(entry);
  entry.rigidbody = &body;
  link.physics = this;
  link.entry = &entry;
  impl_->MarkDirty(entry);
}

void PhysicsWorld::Detach(Rigidbody& body) {
  auto& link = PhysicsAccess::Link(body);
  ObjectEntry* entry = link.entry;
  if (!entry) return;
  Untie(link);
  impl_->scene.Teardown(*entry);
  entry->rigidbody = nullptr;
  // Back in the world, the body starts at rest.
  auto& motion = PhysicsAccess::MotionOf(body);
  motion.velocity = motion.angularVelocity = motion.force = motion.impulse = Vec3(0.0f);
  // Colliders left on the object are built as static at the next step; with none left, the entry
  // is removed.
  impl_->MarkDirty(*entry);
}

// Takes the collision objects down now and leaves the building to the next step, so several
// switches in between cost one build. A body that is not attached is ignored.
void PhysicsWorld::Rebuild(Rigidbody& body) {
  ObjectEntry* entry = PhysicsAccess::Link(body).entry;
  if (!entry) return;
  impl_->scene.Teardown(*entry);
  impl_->MarkDirty(*entry);
}

}  // namespace engine
