/*
 * Passes both volume events on to PlayerInteraction, naming dropOffAreas as the list concerned;
 * the area keeps no state and does not look at the collider itself.
 */
#include "game/bottling/DropOffArea.hpp"

#include "game/player/PlayerInteraction.hpp"

namespace game {

void DropOffArea::Describe(engine::TypeBuilder<DropOffArea>& type) { type.Name("DropOffArea"); }

void DropOffArea::onVolumeEntered(engine::Collider& other) {
  PlayerInteraction::OnVolumeEntered(&PlayerInteraction::dropOffAreas, other, *this);
}

void DropOffArea::onVolumeExited(engine::Collider& other) {
  PlayerInteraction::OnVolumeExited(&PlayerInteraction::dropOffAreas, other, *this);
}

}  // namespace game
