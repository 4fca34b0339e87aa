#pragma once
// The player's steering for the current frame, read once from the active controller. Input
// takes effect only as a frame begins, so the avatar's physics steps, the interaction pass and
// the fruit flight all read this one sample instead of asking the controller afresh.
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "game/player/IInputController.hpp"

namespace game {

struct Steering {
  // The controller the sample was read from; the sample lapses with it.
  engine::Handle<IInputController> from;
  engine::Vec3 direction{0.0f};

  static Steering Read(const engine::Handle<IInputController>& controller);

  // True while the player steers: a live controller and a direction that is not the zero vector.
  bool IsMoving() const;
};

}  // namespace game
