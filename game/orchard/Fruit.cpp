/*
 * Moves a fruit through its cycle of hanging, lying loose, flying and waiting. Drop sets
 * canMoveToPlayer, and only then does onPhysicsStep measure the distance to the backpack and
 * steer. Collect stores the type and calls Respawn, which clears that flag again, hides the model
 * and starts OnRespawn. The parent, position and rotation recorded in onBegin are what that return
 * relies on.
 */
#include "game/orchard/Fruit.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/foundation/Level.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/player/PlayerController.hpp"
#include "game/util/Glide.hpp"
#include "game/util/Haptic.hpp"

namespace game {

void Fruit::Describe(engine::TypeBuilder<Fruit>& type) {
  type.Name("Fruit");
  type.Field("rigidbody", &Fruit::rigidbody);
  type.Field("collider", &Fruit::collider);
  type.Field("renderer", &Fruit::renderer);
  type.Field("type", &Fruit::type);
  type.Field("hasHitGround", &Fruit::hasHitGround);
  type.Field("canMoveToPlayer", &Fruit::canMoveToPlayer);
  type.Operation("Drop", &Fruit::Drop);
}

// A hanging fruit touches nothing (it sits inside its bush's own solid), so its collider is on
// only while it lies loose: no trigger around the bush has to test it every step.
void Fruit::onBegin() {
  parent = engine::Handle<engine::Object>(object().parent());
  startPosition = transform().position();
  startRotation = transform().rotation();
  if (collider) collider->SetEnabled(false);
}

// ---- Flight ---------------------------------------------------------------------------------

void Fruit::onPhysicsStep() {
  if (!canMoveToPlayer) return;  // hanging or waiting: never flying
  Player* avatar = Player::singleton.get();
  PlayerBackpack* backpack = avatar ? avatar->backpack.get() : nullptr;
  // Tested on every step, so a backpack that fills up while this fruit is in the air lets it fall
  // again.
  if (!backpack || backpack->IsFull()) return SetFlying(false);
  const engine::Vec3 backpackPosition = backpack->transform().position();
  if (glm::distance(transform().position(), backpackPosition) >= kReachDistance) return SetFlying(false);

  SetFlying(true);
  // With a fixed step of 0.02 s, for example, this is 0.2 units while the player steers and 0.04
  // while standing.
  const float step = GetSpeed() * world().time().fixedDeltaTime;
  transform().SetPosition(engine::MoveTowards(transform().position(), avatar->transform().position(), step));
  transform().SetRotation(engine::RotateTowards(transform().rotation(), avatar->transform().rotation(), step));
  if (glm::distance(transform().position(), backpackPosition) <= kCollectDistance) Collect();
}

// Out of reach a flying fruit falls again from where it is.
void Fruit::SetFlying(bool flying) {
  // Acts only on a change, so SetGliding runs once per take-off or fall instead of on every
  // physics step.
  if (flying == flying_) return;
  flying_ = flying;
  SetGliding(rigidbody.get(), collider.get(), flying);
}

void Fruit::Collect() {
  // Neither pointer is tested here: onPhysicsStep, the only caller, has just checked both.
  Player::singleton->backpack->Add(type);
  Respawn();
  if (Level* level = Level::singleton.get()) {
    auto& picked = level->pickedFruits;
    // Lists each kind once, however many of it are collected.
    if (std::find(picked.begin(), picked.end(), type) == picked.end()) picked.push_back(type);
  }
  LightHaptic(world());
}

float Fruit::GetSpeed() const {
  const Player* avatar = Player::singleton.get();
  const bool moving = avatar && avatar->controller && avatar->controller->IsMoving();
  return moving ? kSpeedWhileMoving : kSpeedWhileStanding;
}

void Fruit::onContact(const engine::Contact& contact) {
  if (contact.otherTag != "Ground") return;
  hasHitGround = true;
  // This drag lasts until Respawn sets it back to zero, so the next fall starts without it.
  if (rigidbody) rigidbody->drag = kGroundDrag;
}

// ---- Life cycle -----------------------------------------------------------------------------

void Fruit::Drop() {
  canMoveToPlayer = true;
  if (collider) collider->SetEnabled(true);
  if (rigidbody) rigidbody->SetKinematic(false);
  // Leaving the container is what takes the fruit out of Bush::HasFruits and out of the next
  // strike's pick.
  object().SetParent(nullptr, true);
}

void Fruit::Respawn() {
  if (renderer) renderer->SetActive(false);
  if (collider) collider->SetEnabled(false);
  // Must be cleared, or the first SetFlying(true) after the next drop would not count as a change.
  flying_ = false;
  if (rigidbody) {
    rigidbody->SetVelocity(engine::Vec3(0.0f));
    rigidbody->SetKinematic(true);
    rigidbody->drag = 0.0f;
  }
  canMoveToPlayer = false;
  StartSequence(OnRespawn());
}

engine::Sequence Fruit::OnRespawn() {
  co_await engine::WaitForSeconds{kRespawnSeconds};
  if (renderer) renderer->SetActive(true);
  transform().SetPositionAndRotation(startPosition, startRotation);
  object().SetParent(parent.get(), true);
}

}  // namespace game
