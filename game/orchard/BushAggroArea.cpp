/*
 * Passes the avatar's trigger events on to its PlayerController, together with the bush this area
 * is set to. Both hooks go through ControllerOf, which yields null for a collider whose own object
 * has no Player, so other bodies moving through the volume are ignored.
 */
#include "game/orchard/BushAggroArea.hpp"

#include "engine/physics/Collider.hpp"
#include "game/orchard/Bush.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"

namespace game {

namespace {
PlayerController* ControllerOf(const engine::Collider& other) {
  const Player* avatar = other.object().GetComponent<Player>();
  return avatar ? avatar->controller.get() : nullptr;
}
}  // namespace

void BushAggroArea::Describe(engine::TypeBuilder<BushAggroArea>& type) {
  type.Name("BushAggroArea");
  type.Field("bush", &BushAggroArea::bush);
}

void BushAggroArea::onVolumeEntered(engine::Collider& other) {
  PlayerController* controller = ControllerOf(other);
  if (controller && bush) controller->EnterBushArea(*bush);
}

void BushAggroArea::onVolumeExited(engine::Collider& other) {
  PlayerController* controller = ControllerOf(other);
  if (controller && bush) controller->LeaveBushArea(*bush);
}

}  // namespace game
