/*
 * Opens the shop window when an object holding a Player enters the volume and closes it on exit;
 * without a UIShop nothing happens.
 */
#include "game/ui/Shop.hpp"

#include "engine/physics/Collider.hpp"
#include "game/player/Player.hpp"
#include "game/ui/UIShop.hpp"

namespace game {

void Shop::onVolumeEntered(engine::Collider& other) {
  if (other.object().GetComponent<Player>() && UIShop::singleton) UIShop::singleton->Open();
}

void Shop::onVolumeExited(engine::Collider& other) {
  if (other.object().GetComponent<Player>() && UIShop::singleton) UIShop::singleton->Close();
}

}  // namespace game
