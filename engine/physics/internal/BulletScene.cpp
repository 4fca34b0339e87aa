#include "engine/physics/internal/BulletScene.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/internal/BulletMath.hpp"
#include "engine/physics/internal/BulletSolids.hpp"
#include "engine/physics/internal/PhysicsAccess.hpp"
#include "engine/physics/internal/TriggerTracker.hpp"

namespace engine::internal {

namespace {

// What a Bullet object's user pointer holds, told apart by its user index.
constexpr int kColliderObject = 1;  // user pointer: ColliderEntry
constexpr int kBodyObject = 2;      // user pointer: ObjectEntry

constexpr int kStaticGroup = 1 << 0;
constexpr int kDynamicGroup = 1 << 1;
constexpr int kKinematicGroup = 1 << 2;
constexpr int kTriggerGroup = 1 << 3;
constexpr int kStaticMask = kDynamicGroup | kTriggerGroup;
constexpr int kDynamicMask = kStaticGroup | kDynamicGroup | kKinematicGroup | kTriggerGroup;
constexpr int kKinematicMask = kDynamicGroup | kTriggerGroup;
constexpr int kTriggerMask = kStaticGroup | kDynamicGroup | kKinematicGroup;

// User index 3 of a Bullet object that only moves when Push places it anew.
constexpr int kPlacedOnlyByPush = 1;

constexpr float kMinimumMass = 1e-4f;
constexpr float kMinimumDimension = 1e-3f;
constexpr float kStandInRadius = 0.05f;
constexpr float kSweptApproach = 0.001f;
// Compounds this small are searched faster without their own tree.
constexpr std::size_t kCompoundTreeParts = 8;

btTransform PlacementOf(const Transform& transform) {
  return btTransform(ToBullet(transform.rotation()), ToBullet(transform.position()));
}

// Bullet's pools default to 4096 contacts and pair algorithms, built (and paged in) up front: some
// 4 MB that a level never fills. Past these it takes further ones from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

BodySettings SettingsOf(const Rigidbody& body) {
  return BodySettings{body.mass, body.useGravity, body.freezeRotation, body.isKinematic};
}

// A trigger stays awake for good, so Bullet would refresh its box every step; one that moves
// only when placed anew has its box refreshed by Push instead. Trigger overlaps are sampled
// where Bullet finds contacts: after the broadphase, before the bodies move.
class SteppedWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void performDiscreteCollisionDetection() override {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    if (triggers && triggerList) triggers->Sample(*this, *triggerList);
  }

  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* object = m_collisionObjects[i];
      if (object->isActive() && object->getUserIndex3() != kPlacedOnlyByPush) updateSingleAabb(object);
    }
  }

  TriggerTracker* triggers = nullptr;  // while a step is under way
  const std::vector<ColliderEntry*>* triggerList = nullptr;
};

// A trigger that only Push moves, not placed since the last step.
bool IsTriggerLeftInPlace(const btCollisionObject& object) {
  return object.getInternalType() == btCollisionObject::CO_GHOST_OBJECT && object.getUserIndex3() == kPlacedOnlyByPush &&
         !static_cast<const ColliderEntry*>(object.getUserPointer())->placedThisStep;
}

// Simulate puts a kinematic body to sleep after a step it was not moved in, and Push wakes it.
bool IsKinematicLeftInPlace(const btCollisionObject& object) { return object.isKinematicObject() && !object.isActive(); }

bool IsTrigger(const btCollisionObject& object) { return object.getInternalType() == btCollisionObject::CO_GHOST_OBJECT; }

// A trigger only asks whether it overlaps a shape, which the trigger tracker decides itself for
// the shapes it knows: Bullet's contact manifold (a full penetration solve) is not built for it.
bool IsOverlapTestedOutside(const btCollisionObject& a, const btCollisionObject& b) {
  return (IsTrigger(a) || IsTrigger(b)) && HasSolids(a) && HasSolids(b);
}

// Of the pairs left to Bullet, a trigger and a kinematic body that both stayed where they were at
// the last step overlap as they did then: the pair's contacts are kept rather than worked out again.
void NearUnlessLeftInPlace(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (IsOverlapTestedOutside(a, b)) return;
  if (pair.m_algorithm) {
    if ((IsTriggerLeftInPlace(a) && IsKinematicLeftInPlace(b)) || (IsTriggerLeftInPlace(b) && IsKinematicLeftInPlace(a))) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

BulletScene::BulletScene()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      ghostPairs_(std::make_unique<btGhostPairCallback>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<SteppedWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())) {
  // Ghost objects track their broadphase pairs whatever the other side's body type.
  broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostPairs_.get());
  // Static colliders get their boxes refreshed when they are moved, not every step.
  world_->setForceUpdateAllAabbs(false);
  // Bullet's sweep lets a step close on a surface by this much unswept; at its default a body
  // thinner than that could sink past its own middle in one step.
  world_->getDispatchInfo().m_allowedCcdPenetration = kSweptApproach;
  world_->setGravity(ToBullet(gravity_));
  dispatcher_->setNearCallback(NearUnlessLeftInPlace);
}

BulletScene::~BulletScene() = default;

void BulletScene::SetGravity(const Vec3& gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBullet(gravity));
  // Bullet hands the new gravity only to awake bodies; sleeping ones need it too.
  for (ObjectEntry* entry : dynamic_) {
    if (!entry->settings.useGravity) continue;
    entry->body->setGravity(ToBullet(gravity));
    entry->body->activate(true);
  }
}

// ---- Building -------------------------------------------------------------------------------

std::unique_ptr<btConvexShape> BulletScene::MakeShape(const ColliderShape& scaled) {
  switch (scaled.kind) {
    case ColliderShape::Kind::Box: {
      const Vec3 half = glm::max(scaled.size * 0.5f, Vec3(kMinimumDimension));
      auto box = std::make_unique<btBoxShape>(ToBullet(half));
      // The margin lies inside a box; keep it well inside small ones.
      box->setMargin(std::min(box->getMargin(), 0.2f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(scaled.radius, kMinimumDimension));
    case ColliderShape::Kind::Capsule: {
      const float radius = std::max(scaled.radius, kMinimumDimension);
      return std::make_unique<btCapsuleShape>(radius, std::max(scaled.height - 2.0f * radius, 0.0f));
    }
  }
  return std::make_unique<btSphereShape>(kStandInRadius);
}

void BulletScene::Build(ObjectEntry& entry) {
  const Transform& transform = entry.object->transform();
  const Vec3 scale = transform.lossyScale();
  const btTransform placement = PlacementOf(transform);
  entry.syncedChange = transform.changeCount();
  entry.syncedScale = scale;
  entry.parts.clear();
  for (auto& collider : entry.colliders) {
    const Collider& component = *collider->collider;
    collider->shape = component.shape();
    collider->center = component.center;
    collider->trigger = component.isTrigger;
    collider->noticesStatic = component.noticesStatic;
    collider->offset = component.center.value() * scale;
    const ColliderShape scaled = collider->shape.ScaledBy(scale);
    collider->bulletShape = MakeShape(scaled);
    collider->innerRadius = std::max(scaled.InnerRadius(), kMinimumDimension);
    collider->part = -1;
    if (!collider->trigger) entry.parts.push_back(collider.get());
  }
  if (entry.rigidbody) {
    BuildBody(entry, placement);
  } else {
    BuildStaticColliders(entry, placement);
  }
  for (auto& collider : entry.colliders) {
    if (collider->trigger) BuildTrigger(*collider, placement);
  }
  entry.built = true;
}

void BulletScene::BuildBody(ObjectEntry& entry, const btTransform& placement) {
  Rigidbody& rigidbody = *entry.rigidbody;
  entry.settings = SettingsOf(rigidbody);
  const bool kinematic = rigidbody.isKinematic;
  entry.kind = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
  btCollisionShape& shape = BodyShape(entry);
  const float mass = kinematic ? 0.0f : std::max(rigidbody.mass.value(), kMinimumMass);
  btVector3 inertia(0.0f, 0.0f, 0.0f);
  if (!kinematic && !rigidbody.freezeRotation) shape.calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
  info.m_startWorldTransform = placement;
  entry.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *entry.body;
  body.setUserPointer(&entry);
  body.setUserIndex(kBodyObject);
  const bool single = entry.parts.size() == 1 && !entry.bodyShape;
  body.setUserIndex2(single ? static_cast<int>(entry.parts.front()->serial) : -1);

  int group = kinematic ? kKinematicGroup : kDynamicGroup;
  int mask = kinematic ? kKinematicMask : kDynamicMask;
  if (entry.parts.empty()) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    group = mask = 0;
  }
  if (kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    PhysicsAccess::MotionOf(rigidbody).force = PhysicsAccess::MotionOf(rigidbody).impulse = Vec3(0.0f);
  } else {
    StartMotion(body, rigidbody);
    SetUpSweep(body, entry);
  }
  world_->addRigidBody(&body, group, mask);
  if (kinematic) {
    // Awake while it moves, so Bullet derives its velocity from each move and wakes what it
    // touches. Bullet never puts a kinematic body to sleep by itself: Simulate does.
    body.setActivationState(ACTIVE_TAG);
    entry.movedThisStep = true;
    AddKinematic(entry);
  } else {
    AddDynamic(entry);
    entry.awake = true;
  }
}

// The single collider's own shape, or a compound of the solid colliders at their offsets.
btCollisionShape& BulletScene::BodyShape(ObjectEntry& entry) {
  if (entry.parts.empty()) {
    // A body without solid colliders still moves; it just meets nothing.
    entry.bodyShape = std::make_unique<btSphereShape>(kStandInRadius);
    return *entry.bodyShape;
  }
  if (entry.parts.size() == 1 && entry.parts.front()->offset == Vec3(0.0f)) return *entry.parts.front()->bulletShape;
  auto compound = std::make_unique<btCompoundShape>(entry.parts.size() > kCompoundTreeParts,
                                                    static_cast<int>(entry.parts.size()));
  for (std::size_t i = 0; i < entry.parts.size(); ++i) {
    compound->addChildShape(Translation(entry.parts[i]->offset), entry.parts[i]->bulletShape.get());
    entry.parts[i]->part = static_cast<int>(i);
  }
  entry.bodyShape = std::move(compound);
  return *entry.bodyShape;
}

// A dynamic body starts from the motion its Rigidbody kept, and takes the forces waiting for it.
void BulletScene::StartMotion(btRigidBody& body, Rigidbody& rigidbody) {
  auto& motion = PhysicsAccess::MotionOf(rigidbody);
  if (rigidbody.freezeRotation) body.setAngularFactor(0.0f);
  if (!rigidbody.useGravity) {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
  }
  body.setLinearVelocity(ToBullet(motion.velocity));
  body.setAngularVelocity(rigidbody.freezeRotation ? btVector3(0.0f, 0.0f, 0.0f) : ToBullet(motion.angularVelocity));
  if (motion.force != Vec3(0.0f)) body.applyCentralForce(ToBullet(motion.force));
  if (motion.impulse != Vec3(0.0f)) body.applyCentralImpulse(ToBullet(motion.impulse));
  motion.force = motion.impulse = Vec3(0.0f);
}

void BulletScene::BuildStaticColliders(ObjectEntry& entry, const btTransform& placement) {
  entry.kind = BodyKind::Static;
  for (ColliderEntry* part : entry.parts) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(part->bulletShape.get());
    object->setWorldTransform(placement * Translation(part->offset));
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->setUserPointer(part);
    object->setUserIndex(kColliderObject);
    object->setUserIndex2(static_cast<int>(part->serial));
    world_->addCollisionObject(object.get(), kStaticGroup, kStaticMask);
    object->setActivationState(ISLAND_SLEEPING);
    part->bulletObject = std::move(object);
  }
}

void BulletScene::BuildTrigger(ColliderEntry& collider, const btTransform& placement) {
  auto ghost = std::make_unique<btPairCachingGhostObject>();
  ghost->setCollisionShape(collider.bulletShape.get());
  ghost->setWorldTransform(placement * Translation(collider.offset));
  ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
  ghost->setUserPointer(&collider);
  ghost->setUserIndex(kColliderObject);
  ghost->setUserIndex2(static_cast<int>(collider.serial));
  // A dynamic body carries its triggers along in every step; everything else moves only by Push.
  const bool carried = collider.owner->kind == BodyKind::Dynamic;
  ghost->setUserIndex3(carried ? 0 : kPlacedOnlyByPush);
  world_->addCollisionObject(ghost.get(), kTriggerGroup, collider.noticesStatic ? kTriggerMask : kTriggerMask & ~kStaticGroup);
  // Awake for good, so its pairs reach the narrow phase even against resting bodies.
  ghost->setActivationState(DISABLE_DEACTIVATION);
  collider.placedThisStep = true;
  collider.bulletObject = std::move(ghost);
  AddTrigger(collider);
}

void BulletScene::Teardown(ObjectEntry& entry) {
  if (!entry.built) return;
  if (entry.body) {
    WakeBodiesAround(*entry.body);
    if (entry.kind == BodyKind::Dynamic) {
      RemoveDynamic(entry);
      if (entry.rigidbody) SaveMotion(entry);
    } else {
      RemoveKinematic(entry);
    }
    world_->removeRigidBody(entry.body.get());
    entry.body.reset();
    entry.bodyShape.reset();
  }
  for (auto& collider : entry.colliders) {
    if (collider->bulletObject) {
      if (collider->trigger) {
        RemoveTrigger(*collider);
      } else {
        WakeBodiesAround(*collider->bulletObject);
      }
      world_->removeCollisionObject(collider->bulletObject.get());
      collider->bulletObject.reset();
    }
    collider->bulletShape.reset();
    collider->part = -1;
  }
  entry.parts.clear();
  entry.built = false;
  entry.awake = false;
}

namespace {
class WakeBodies : public btBroadphaseAabbCallback {
 public:
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!object->isStaticOrKinematicObject()) object->activate(true);
    return true;
  }
};
}  // namespace

// Bullet lets a body sleep on in mid-air when what it rested on goes away; wake its neighbours.
void BulletScene::WakeBodiesAround(const btCollisionObject& object) {
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  WakeBodies wake;
  broadphase_->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, wake);
}

void BulletScene::SaveMotion(ObjectEntry& entry) {
  Rigidbody& rigidbody = *entry.rigidbody;
  auto& motion = PhysicsAccess::MotionOf(rigidbody);
  const btRigidBody& body = *entry.body;
  // A body turning kinematic has no velocity of its own until one is set.
  const bool keep = !rigidbody.isKinematic;
  motion.velocity = keep ? FromBullet(body.getLinearVelocity()) : Vec3(0.0f);
  motion.angularVelocity = keep ? FromBullet(body.getAngularVelocity()) : Vec3(0.0f);
  motion.force = keep ? FromBullet(body.getTotalForce()) : Vec3(0.0f);
}

namespace {
// The collider's shape fields against the shape it was built from, read where its kind keeps them
// rather than through a shape made anew: this runs for every collider at every step.
bool ShapeChanged(const Collider& component, const ColliderShape& built) {
  switch (built.kind) {
    case ColliderShape::Kind::Box:
      return static_cast<const BoxCollider&>(component).size != built.size;
    case ColliderShape::Kind::Sphere:
      return static_cast<const SphereCollider&>(component).radius != built.radius;
    case ColliderShape::Kind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(component);
      return capsule.radius != built.radius || capsule.height != built.height;
    }
  }
  return !(component.shape() == built);
}
}  // namespace

bool BulletScene::NeedsRebuild(const ObjectEntry& entry) const {
  if (entry.rigidbody && !(SettingsOf(*entry.rigidbody) == entry.settings)) return true;
  for (const auto& collider : entry.colliders) {
    const Collider& component = *collider->collider;
    if (component.isTrigger != collider->trigger || component.center != collider->center) return true;
    if (component.noticesStatic != collider->noticesStatic) return true;
    if (ShapeChanged(component, collider->shape)) return true;
  }
  return false;
}

// ---- Stepping -------------------------------------------------------------------------------

void BulletScene::Push(ObjectEntry& entry) {
  const btTransform placement = PlacementOf(entry.object->transform());
  if (entry.body) {
    entry.body->setWorldTransform(placement);
    if (entry.kind == BodyKind::Kinematic) {
      entry.body->activate(true);
      entry.movedThisStep = true;
    }
    if (entry.kind == BodyKind::Dynamic) {
      // A teleport: no swept velocity, and a sleeping body wakes up where it was put.
      entry.body->setInterpolationWorldTransform(placement);
      entry.body->activate(true);
      entry.awake = true;
    }
  }
  for (auto& collider : entry.colliders) {
    btCollisionObject* object = collider->bulletObject.get();
    if (!object) continue;
    object->setWorldTransform(placement * Translation(collider->offset));
    collider->placedThisStep = true;
    if (!collider->trigger || object->getUserIndex3() == kPlacedOnlyByPush) world_->updateSingleAabb(object);
  }
}

void BulletScene::Simulate(float deltaTime, TriggerTracker& triggers) {
  compoundSweeps_.Note(dynamic_);
  auto& world = static_cast<SteppedWorld&>(*world_);
  world.triggers = &triggers;
  world.triggerList = &triggers_;
  world_->stepSimulation(deltaTime, 0, deltaTime);
  world.triggers = nullptr;
  world.triggerList = nullptr;
  compoundSweeps_.Clamp(*world_);
  for (ColliderEntry* trigger : triggers_) trigger->placedThisStep = false;
  // A body still this step has already handed on its last move's velocity.
  for (ObjectEntry* entry : kinematic_) {
    if (!entry->movedThisStep && entry->body->isActive()) entry->body->setActivationState(ISLAND_SLEEPING);
    entry->movedThisStep = false;
  }
}

void BulletScene::PullDynamicBodies(float deltaTime) {
  for (ObjectEntry* entry : dynamic_) {
    btRigidBody& body = *entry->body;
    const bool active = body.isActive();
    // The step that puts a body to sleep still moved it.
    if (!active && !entry->awake) continue;
    entry->awake = active;
    const btTransform& placement = body.getWorldTransform();
    Transform& transform = entry->object->transform();
    transform.SetPositionAndRotation(FromBullet(placement.getOrigin()), FromBullet(placement.getRotation()));
    entry->syncedChange = transform.changeCount();
    for (auto& collider : entry->colliders) {
      if (collider->bulletObject) collider->bulletObject->setWorldTransform(placement * Translation(collider->offset));
    }
    if (!active) continue;
    const Rigidbody& rigidbody = *entry->rigidbody;
    if (rigidbody.drag > 0.0f) body.setLinearVelocity(body.getLinearVelocity() / (1.0f + rigidbody.drag * deltaTime));
    if (rigidbody.angularDrag > 0.0f) {
      body.setAngularVelocity(body.getAngularVelocity() / (1.0f + rigidbody.angularDrag * deltaTime));
    }
  }
}

// ---- Queries and lists ----------------------------------------------------------------------

ColliderEntry* BulletScene::ColliderOf(const btCollisionObject& object, int childIndex) {
  if (object.getUserIndex() == kColliderObject) return static_cast<ColliderEntry*>(object.getUserPointer());
  if (object.getUserIndex() != kBodyObject) return nullptr;
  const auto* entry = static_cast<const ObjectEntry*>(object.getUserPointer());
  if (entry->parts.empty()) return nullptr;
  if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < entry->parts.size() && entry->bodyShape) {
    return entry->parts[static_cast<std::size_t>(childIndex)];
  }
  return entry->parts.front();
}

std::uint32_t BulletScene::SerialOf(const btCollisionObject& object, int childIndex) {
  if (object.getUserIndex2() >= 0) return static_cast<std::uint32_t>(object.getUserIndex2());
  const ColliderEntry* collider = ColliderOf(object, childIndex);
  return collider ? collider->serial : 0;
}

void BulletScene::AddDynamic(ObjectEntry& entry) {
  entry.dynamicIndex = dynamic_.size();
  dynamic_.push_back(&entry);
}

void BulletScene::AddKinematic(ObjectEntry& entry) {
  entry.kinematicIndex = kinematic_.size();
  kinematic_.push_back(&entry);
}

void BulletScene::RemoveKinematic(ObjectEntry& entry) {
  const std::size_t index = entry.kinematicIndex;
  if (index == ObjectEntry::kNoIndex) return;
  kinematic_[index] = kinematic_.back();
  kinematic_[index]->kinematicIndex = index;
  kinematic_.pop_back();
  entry.kinematicIndex = ObjectEntry::kNoIndex;
}

void BulletScene::RemoveDynamic(ObjectEntry& entry) {
  const std::size_t index = entry.dynamicIndex;
  dynamic_[index] = dynamic_.back();
  dynamic_[index]->dynamicIndex = index;
  dynamic_.pop_back();
  entry.dynamicIndex = ObjectEntry::kNoIndex;
}

void BulletScene::AddTrigger(ColliderEntry& collider) {
  collider.triggerIndex = triggers_.size();
  triggers_.push_back(&collider);
}

void BulletScene::RemoveTrigger(ColliderEntry& collider) {
  const std::size_t index = collider.triggerIndex;
  triggers_[index] = triggers_.back();
  triggers_[index]->triggerIndex = index;
  triggers_.pop_back();
  collider.triggerIndex = ColliderEntry::kNoIndex;
}

}  // namespace engine::internal
