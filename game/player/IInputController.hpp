#pragma once
// What the avatar and the click feedback read from whichever controller the platform spawned:
// a ground-plane direction in world axes (+z up on screen, +x right, y always 0) and a click.
#include "engine/core/Math.hpp"
#include "game/foundation/Vocabulary.hpp"

namespace game {

class IInputController {
 public:
  virtual ~IInputController() = default;

  // The wanted movement direction; the zero vector means no input.
  virtual engine::Vec3 GetDirection() const = 0;
  virtual EControllerType Type() const = 0;
  // True in the frame a click or touch begins.
  virtual bool IsClickButtonPressed() const = 0;
};

}  // namespace game
