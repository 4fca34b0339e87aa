#pragma once
// The Bullet world behind a PhysicsWorld, and the building, moving and reading back of the Bullet
// objects that stand for each object entry.
//
// Collision groups: static colliders meet dynamic bodies and triggers; kinematic bodies meet
// dynamic bodies and triggers; triggers meet everything but triggers. So static/static,
// kinematic/static, kinematic/kinematic and trigger/trigger pairs never reach the narrow phase.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/physics/internal/FastMotion.hpp"
#include "engine/physics/internal/ObjectEntry.hpp"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

namespace engine {
class Rigidbody;
}

namespace engine::internal {

class TriggerTracker;

class BulletScene {
 public:
  BulletScene();
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;
  ~BulletScene();

  // Settings
  void SetGravity(const Vec3& gravity);
  const Vec3& gravity() const { return gravity_; }

  // Building: from the entry's attached components and its object's placement and scale.
  // Every collider shape is convex; `scaled` is already under its object's scale.
  static std::unique_ptr<btConvexShape> MakeShape(const ColliderShape& scaled);
  void Build(ObjectEntry& entry);
  // Takes the entry's objects out of the world; a dynamic body's motion goes back to its Rigidbody.
  void Teardown(ObjectEntry& entry);
  // True when a field the Bullet objects were built from has changed.
  bool NeedsRebuild(const ObjectEntry& entry) const;

  // Stepping
  // Moves the entry's Bullet objects to where its object now is.
  void Push(ObjectEntry& entry);
  // Steps the world, fast bodies swept so they cannot pass through thin solids; afterwards
  // kinematic bodies that were not placed anew fall asleep, so one that stands still costs no
  // velocity or bounds update per step (Push wakes it again). `triggers` samples the overlaps
  // within the step.
  void Simulate(float deltaTime, TriggerTracker& triggers);
  // Writes moving dynamic bodies back to their objects and applies their drag.
  void PullDynamicBodies(float deltaTime);

  // Queries
  btDiscreteDynamicsWorld& world() { return *world_; }
  btCollisionDispatcher& dispatcher() { return *dispatcher_; }
  std::size_t objectCount() const { return static_cast<std::size_t>(world_->getNumCollisionObjects()); }
  // The collider a Bullet object stands for; childIndex picks the part of a compound body.
  static ColliderEntry* ColliderOf(const btCollisionObject& object, int childIndex);
  // Its serial, without a look at the entries when the object stands for one collider; 0: none.
  static std::uint32_t SerialOf(const btCollisionObject& object, int childIndex);

 private:
  void BuildBody(ObjectEntry& entry, const btTransform& placement);
  btCollisionShape& BodyShape(ObjectEntry& entry);
  void StartMotion(btRigidBody& body, Rigidbody& rigidbody);
  void BuildStaticColliders(ObjectEntry& entry, const btTransform& placement);
  void BuildTrigger(ColliderEntry& collider, const btTransform& placement);
  void SaveMotion(ObjectEntry& entry);
  void WakeBodiesAround(const btCollisionObject& object);
  void AddDynamic(ObjectEntry& entry);
  void RemoveDynamic(ObjectEntry& entry);
  void AddKinematic(ObjectEntry& entry);
  void RemoveKinematic(ObjectEntry& entry);
  void AddTrigger(ColliderEntry& collider);
  void RemoveTrigger(ColliderEntry& collider);

  // Declared in construction order; the world goes first.
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btGhostPairCallback> ghostPairs_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::vector<ObjectEntry*> dynamic_;
  std::vector<ObjectEntry*> kinematic_;
  std::vector<ColliderEntry*> triggers_;
  CompoundSweeps compoundSweeps_;
};

}  // namespace engine::internal
