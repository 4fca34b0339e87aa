/*
 * Runs the avatar as a state choice made on each physics step, with movement and facing as its
 * side effects. Bush areas report entering and leaving, which maintains `bushesInReach` and from
 * it `targetBush`. The step strikes at that target only when the avatar is neither steering nor
 * celebrating. Other components read the outcome: PlayerAnimation takes `state`, while
 * PlayerInteraction strikes `targetBush` and asks IsMoving before unloading.
 */
#include "game/player/PlayerController.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/foundation/Level.hpp"
#include "game/orchard/Bush.hpp"
#include "game/player/ControllerManager.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerLook.hpp"

namespace game {

void PlayerController::Describe(engine::TypeBuilder<PlayerController>& type) {
  type.Name("PlayerController");
  type.Field("player", &PlayerController::player);
  type.Field("movementSpeed", &PlayerController::movementSpeed);
  type.Field("state", &PlayerController::state);
  type.Field("targetBush", &PlayerController::targetBush);
  type.Field("bushesInReach", &PlayerController::bushesInReach);
}

// The first matching case wins; the state is decided afresh on every step.
void PlayerController::onPhysicsStep() {
  if (Level::IsCurrentCompleted()) {
    if (player && player->look && player->look->camera) LookAt(player->look->camera->transform().position());
    state = EPlayerState::Victory;
    return;
  }
  if (IsMoving()) {
    Steer(ControllerManager::steering.direction);
    state = IsHoldingBottles() ? EPlayerState::HoldRun : EPlayerState::Run;
    return;
  }
  // Comes before CanAttack so that a target just stripped bare is replaced in the same step,
  // without a step of standing in between.
  RetargetWhenBare();
  if (CanAttack()) {
    LookAt(targetBush->transform().position());
    state = EPlayerState::Hit;
    return;
  }
  state = IsHoldingBottles() ? EPlayerState::HoldIdle : EPlayerState::Idle;
}

// Moves along the facing after the turn, so a swinging input gives an arc and a diagonal is no
// faster than a straight line.
void PlayerController::Steer(const engine::Vec3& direction) {
  engine::Transform& body = transform();
  const engine::Quat wanted = engine::LookRotation(direction, engine::kUp);
  // Turning eases out: 90 degrees off closes 13.5 in the first step, then 15 percent of the
  // remaining 76.5, about 11.5.
  body.SetRotation(engine::Slerp(body.rotation(), wanted, kTurnFraction));
  // Only the heading of the input counts, not its length. At speed 4 a step of 0.02 s covers 0.08
  // units.
  const float distance = movementSpeed * world().time().fixedDeltaTime;
  body.SetPosition(body.position() + AllowedMove(body.forward() * distance));
}

// The fence and the solid props stop the avatar and let it slide along them; in the open it is
// the move itself.
engine::Vec3 PlayerController::AllowedMove(const engine::Vec3& motion) const {
  const auto* physics = world().Find<engine::PhysicsWorld>();
  if (!physics) return motion;
  for (const auto& component : object().components()) {
    const auto* collider = engine::ComponentAs<engine::Collider>(component.get());
    // The first enabled solid collider in component order stands for the whole avatar; triggers
    // are passed over because they do not block movement.
    if (collider && collider->IsEnabled() && !collider->isTrigger) return physics->AllowedMove(*collider, motion);
  }
  return motion;
}

bool PlayerController::IsMoving() const { return ControllerManager::steering.IsMoving(); }

bool PlayerController::CanAttack() const {
  if (IsHoldingBottles()) return false;
  if (!targetBush) return false;
  return targetBush->HasFruits();
}

void PlayerController::LookAt(const engine::Vec3& position) {
  const engine::Vec3 own = transform().position();
  const engine::Vec3 flat(position.x - own.x, 0.0f, position.z - own.z);
  // A point straight above, below or at the avatar gives no horizontal direction to turn to, so
  // the facing is kept.
  if (glm::dot(flat, flat) < engine::kEqualitySquaredDistance) return;
  transform().SetRotation(engine::LookRotation(flat, engine::kUp));
}

void PlayerController::EnterBushArea(Bush& bush) {
  // Added without a duplicate test: a bush with two overlapping areas is listed twice and stays in
  // reach until both are left.
  bushesInReach.emplace_back(&bush);
  targetBush = &bush;
}

void PlayerController::LeaveBushArea(const Bush& bush) {
  auto it = std::find_if(bushesInReach.begin(), bushesInReach.end(), [&bush](const auto& entry) { return entry.get() == &bush; });
  if (it != bushesInReach.end()) bushesInReach.erase(it);
  // Handles of destroyed bushes match no leaving area, so they are swept out here.
  std::erase_if(bushesInReach, [](const auto& entry) { return !entry; });
  // Must follow the removals, or the bush just left would still count as in reach.
  if (!targetBush || !IsInReach(*targetBush)) targetBush = NextTargetInReach();
}

bool PlayerController::IsInReach(const Bush& bush) const {
  return std::any_of(bushesInReach.begin(), bushesInReach.end(), [&bush](const auto& entry) { return entry.get() == &bush; });
}

Bush* PlayerController::NextTargetInReach() const {
  Bush* latest = nullptr;
  for (auto it = bushesInReach.rbegin(); it != bushesInReach.rend(); ++it) {
    Bush* bush = it->get();
    if (!bush) continue;
    if (bush->HasFruits()) return bush;
    // Remembers the latest bare bush as a fallback while the search goes on. With A in fruit
    // entered before a bare B, B is noted here and A is returned.
    if (!latest) latest = bush;
  }
  return latest;
}

void PlayerController::RetargetWhenBare() {
  if (targetBush && targetBush->HasFruits()) return;
  Bush* next = NextTargetInReach();
  // A bare target is kept when nothing in reach has fruit; CanAttack then refuses it.
  if (next && next->HasFruits()) targetBush = next;
}

// Holding bottles means the carry box's rack is shown.
bool PlayerController::IsHoldingBottles() const {
  return player && player->carryBox && player->carryBox->box && player->carryBox->box->activeSelf();
}

}  // namespace game
