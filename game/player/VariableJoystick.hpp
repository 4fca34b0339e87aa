#pragma once
// The phone controller: the on-screen joystick widget, read as a direction of length 1 whatever
// the deflection, so the stick sets where the avatar goes, never how fast.
#include "engine/core/TypeInfo.hpp"
#include "engine/input/Joystick.hpp"
#include "game/player/IInputController.hpp"

namespace engine {
class Input;
}

namespace game {

class VariableJoystick : public engine::Joystick, public IInputController {
 public:
  // IInputController
  // (horizontal, 0, vertical) scaled to length 1; zero at rest or inside the dead zone. While the
  // on-screen stick rests, the steering keys (as the keyboard reads them) and then a game
  // controller's left stick steer the same way.
  engine::Vec3 GetDirection() const override;
  EControllerType Type() const override { return EControllerType::Joystick; }
  // A finger is down and the first touch began this frame.
  bool IsClickButtonPressed() const override;

  static void Describe(engine::TypeBuilder<VariableJoystick>& type);

 private:
  // The world's input, found on first use and kept.
  const engine::Input* input() const;
  mutable const engine::Input* input_ = nullptr;
};

}  // namespace game
