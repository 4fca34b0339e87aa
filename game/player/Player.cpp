/*
 * Publishes the avatar's part handles as named fields and, on creation, puts the object forward
 * for the shared `singleton` handle. Code without a handle of its own, such as the backpack's
 * sign, reaches the parts through it and tests each handle before use.
 */
#include "game/player/Player.hpp"

#include "engine/audio/AudioSource.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/foundation/SingleInstance.hpp"
#include "game/player/PlayerAnimation.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/PlayerInteraction.hpp"
#include "game/player/PlayerLook.hpp"

namespace game {

void Player::Describe(engine::TypeBuilder<Player>& type) {
  type.Name("Player");
  type.Field("audioSource", &Player::audioSource);
  type.Field("controller", &Player::controller);
  type.Field("animation", &Player::animation);
  type.Field("look", &Player::look);
  type.Field("interaction", &Player::interaction);
  type.Field("backpack", &Player::backpack);
  type.Field("carryBox", &Player::carryBox);
}

void Player::onCreate() { KeepFirstLiveInstance(singleton, *this); }

}  // namespace game
