#include "game/player/VariableJoystick.hpp"

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"

namespace game {

void VariableJoystick::Describe(engine::TypeBuilder<VariableJoystick>& type) {
  type.Name("VariableJoystick");
  type.Inherit<engine::Joystick>();
}

engine::Vec3 VariableJoystick::GetDirection() const {
  return engine::Normalized(engine::Vec3(Horizontal(), 0.0f, Vertical()));
}

bool VariableJoystick::IsClickButtonPressed() const {
  const engine::Input* input = world().Find<engine::Input>();
  return input && input->touchCount() > 0 && input->GetTouch(0).phase == engine::TouchPhase::Began;
}

}  // namespace game
