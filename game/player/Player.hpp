#pragma once
// The avatar's hub: how the rest of the game reaches its controller, animation, camera holder,
// interaction, backpack, carry box and its own audio source.
#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class PlayerController;
class PlayerAnimation;
class PlayerLook;
class PlayerInteraction;
class PlayerBackpack;
class CarryBox;

class Player : public engine::Component {
 public:
  // Hooks
  void onCreate() override;

  static inline engine::Handle<Player> singleton;

  engine::Handle<engine::AudioSource> audioSource;
  engine::Handle<PlayerController> controller;
  engine::Handle<PlayerAnimation> animation;
  engine::Handle<PlayerLook> look;
  engine::Handle<PlayerInteraction> interaction;
  engine::Handle<PlayerBackpack> backpack;
  engine::Handle<CarryBox> carryBox;

  static void Describe(engine::TypeBuilder<Player>& type);
};

}  // namespace game
