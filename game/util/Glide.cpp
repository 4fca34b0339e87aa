/*
 * Switches the collider and the kinematic state together; a null collider or rigidbody just skips
 * its own part.
 */
#include "game/util/Glide.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace game {

void SetGliding(engine::Rigidbody* rigidbody, engine::Collider* collider, bool gliding) {
  if (collider) collider->SetEnabled(!gliding);
  if (!rigidbody) return;
  if (!gliding) rigidbody->SetVelocity(engine::Vec3(0.0f));
  rigidbody->SetKinematic(gliding);
}

}  // namespace game
