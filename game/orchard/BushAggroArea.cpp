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
  if (PlayerController* controller = ControllerOf(other)) controller->targetBush = bush;
}

void BushAggroArea::onVolumeExited(engine::Collider& other) {
  if (PlayerController* controller = ControllerOf(other)) controller->targetBush = {};
}

}  // namespace game
