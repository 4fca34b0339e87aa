#include "game/player/VariableJoystick.hpp"

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "game/player/Keyboard.hpp"

namespace game {

void VariableJoystick::Describe(engine::TypeBuilder<VariableJoystick>& type) {
  type.Name("VariableJoystick");
  type.Inherit<engine::Joystick>();
}

const engine::Input* VariableJoystick::input() const {
  if (!input_) input_ = world().Find<engine::Input>();
  return input_;
}

engine::Vec3 VariableJoystick::GetDirection() const {
  const engine::Vec3 onScreen = engine::Normalized(engine::Vec3(Horizontal(), 0.0f, Vertical()));
  if (onScreen != engine::Vec3(0.0f)) return onScreen;
  const engine::Input* source = input();
  // A desktop browser runs the phone build: its steering keys stand in while the stick rests.
  const engine::Vec3 keys = source ? SteeringKeysDirection(*source) : engine::Vec3(0.0f);
  if (keys != engine::Vec3(0.0f)) return engine::Normalized(keys);
  // A game controller's left stick steers as the on-screen stick does while that one rests.
  const engine::Vec2 stick = source ? source->gamepadStick() : engine::Vec2(0.0f);
  return engine::Normalized(engine::Vec3(stick.x, 0.0f, stick.y));
}

bool VariableJoystick::IsClickButtonPressed() const {
  const engine::Input* source = input();
  return source && source->touchCount() > 0 && source->GetTouch(0).phase == engine::TouchPhase::Began;
}

}  // namespace game
