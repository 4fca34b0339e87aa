#pragma once
// Mirrors the controller's state into the avatar's animation parameters every frame: exactly
// one of "Run", "Hit", "Hold Idle", "Hold Run", "Victory" is true, none while idle.
#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {
class Animator;
}

namespace game {

class Player;

class PlayerAnimation : public engine::Component {
 public:
  // Hooks
  void onFrame() override;

  engine::Handle<Player> player;
  engine::Handle<engine::Animator> animator;

  static void Describe(engine::TypeBuilder<PlayerAnimation>& type);
};

}  // namespace game
