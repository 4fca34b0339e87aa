#include "game/bottling/DropOffArea.hpp"

#include "game/player/PlayerInteraction.hpp"

namespace game {

void DropOffArea::Describe(engine::TypeBuilder<DropOffArea>& type) { type.Name("DropOffArea"); }

void DropOffArea::onVolumeEntered(engine::Collider& other) {
  if (PlayerInteraction* interaction = PlayerInteraction::OfPlayerCollider(other)) {
    PlayerInteraction::Register(interaction->dropOffAreas, *this);
  }
}

void DropOffArea::onVolumeExited(engine::Collider& other) {
  if (PlayerInteraction* interaction = PlayerInteraction::OfPlayerCollider(other)) {
    PlayerInteraction::Unregister(interaction->dropOffAreas, *this);
  }
}

}  // namespace game
