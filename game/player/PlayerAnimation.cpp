/*
 * Each frame, reads the state that PlayerController last decided, reached through the Player hub,
 * and writes it to the animator as flags.
 */
#include "game/player/PlayerAnimation.hpp"

#include "engine/render/Animator.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"

namespace game {

void PlayerAnimation::Describe(engine::TypeBuilder<PlayerAnimation>& type) {
  type.Name("PlayerAnimation");
  type.Field("player", &PlayerAnimation::player);
  type.Field("animator", &PlayerAnimation::animator);
}

void PlayerAnimation::onFrame() {
  // With a link missing nothing is written, so the flags keep their last values.
  if (!animator || !player || !player->controller) return;
  const EPlayerState state = player->controller->state;
  animator->SetBool("Run", state == EPlayerState::Run);
  animator->SetBool("Hit", state == EPlayerState::Hit);
  animator->SetBool("Hold Idle", state == EPlayerState::HoldIdle);
  animator->SetBool("Hold Run", state == EPlayerState::HoldRun);
  animator->SetBool("Victory", state == EPlayerState::Victory);
}

}  // namespace game
