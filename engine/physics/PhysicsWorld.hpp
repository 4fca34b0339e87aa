#pragma once
// The physics world on Bullet, one per World: it provides itself as a service
// (world.Find<PhysicsWorld>()) and steps as a system, at the world's fixed step.
//
// Each StepPhysics(dt): placements set on transforms since the last step are pushed to the bodies
// and colliders, the simulation advances by exactly dt (no substeps), dynamic bodies' placements
// come back to their objects, drag damps them, then the step's trigger exits, trigger enters and
// contact begins are delivered, each group in the colliders' creation order, so the same run
// gives the same results.
//
// Construct it right after its World (components enabled earlier are picked up) and destroy it
// before the World; if the World goes first, the physics world notices through its objects and
// leaves them alone.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/World.hpp"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld() override;

  // Hooks
  void StepPhysics(float fixedDeltaTime) override;
  void OnObjectDestroyed(Object& object) override;

  // Settings
  void SetGravity(const Vec3& gravity);
  Vec3 gravity() const;

  // Walking
  // How much of a horizontal `motion` the mover can make from where its transform is now: all of
  // it in the open; against a solid, up to it and then along it (the blocked rest projected on the
  // surface, twice at most), never into it. Solids are the enabled non-trigger colliders of static
  // objects and kinematic bodies other than the mover's object and what it carries, where the
  // last physics step left them; triggers and dynamic bodies never block. The shape is swept a
  // little above its place and only surfaces facing straight up count as floor, so the ground
  // under it never holds it back while a low box still does: the mover never climbs.
  Vec3 AllowedMove(const Collider& mover, const Vec3& motion) const;

  // Statistics: where step time goes, for benchmarks and the inspector.
  struct Statistics {
    std::uint64_t steps = 0;
    double stepSeconds = 0.0;        // whole StepPhysics calls, hooks included
    double simulationSeconds = 0.0;  // inside Bullet's stepSimulation alone
  };
  const Statistics& statistics() const;
  void ResetStatistics();
  // Collision objects currently in the Bullet world (bodies, static colliders, triggers).
  std::size_t collisionObjectCount() const;

  World& world() const { return world_; }

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  void Attach(Collider& collider);
  // reportToOwnObject: a trigger switched off tells its own object what left it.
  void Detach(Collider& collider, bool reportToOwnObject);
  void Attach(Rigidbody& body);
  void Detach(Rigidbody& body);
  // Rebuilds the body at the next step (kinematic switch).
  void Rebuild(Rigidbody& body);

  World& world_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
