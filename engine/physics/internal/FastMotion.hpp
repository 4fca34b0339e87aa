#pragma once
// Keeps a small fast body from passing through a thin solid within one step. Each solid part of a
// dynamic body has an inner ball (the largest ball centred in it); a step that carries a ball
// farther than its radius is swept, and the body stops where the ball first meets a solid, so its
// centre never crosses a surface and the contacts of the next step push it back out on the near
// side. Bullet sweeps a ball-shaped body itself. A box or capsule body is swept here, whole and
// turning, after the step (stopped by its middle, a thin one landing tilted would have its low
// end deep in the ground); a compound body, which Bullet leaves alone, is swept here part by part.
#include <vector>

#include "engine/physics/internal/ObjectEntry.hpp"

#include <btBulletDynamicsCommon.h>

namespace engine::internal {

// Hands Bullet the sweep of a dynamic body just built from `entry`'s parts.
void SetUpSweep(btRigidBody& body, const ObjectEntry& entry);

class CompoundSweeps {
 public:
  // Before the step: where each awake dynamic compound, box or capsule body starts.
  void Note(const std::vector<ObjectEntry*>& dynamic);
  // After it: a body a part of which ran into a solid goes back to the moment of touching.
  void Clamp(const btCollisionWorld& world);

 private:
  struct Start {
    ObjectEntry* entry;
    btTransform placement;
  };
  std::vector<Start> starts_;
};

}  // namespace engine::internal
