#include "InputDriver.hpp"

#include "engine/input/Input.hpp"

namespace juiceyard::bot {

namespace {
// Directions closer than this are the same push of the stick.
constexpr float kSameStick = 1e-4f;
}  // namespace

void InputDriver::Steer(engine::Vec3 direction) {
  const engine::Vec2 ground(direction.x, direction.z);
  const float length = glm::length(ground);
  // Full deflection: the avatar's speed never depends on it, and it clears every dead zone.
  const engine::Vec2 stick = length > 1e-5f ? ground / length : engine::Vec2(0.0f);
  if (glm::length(stick - stick_) <= kSameStick) return;
  stick_ = stick;
  input_.QueueGamepadStick(stick);
}

bool InputDriver::Tap(engine::Vec2 screenPoint) {
  if (pendingRelease_) return false;
  QueuePointer(true, screenPoint);
  pendingRelease_ = screenPoint;
  return true;
}

void InputDriver::BeforeFrame() {
  if (!pendingRelease_) return;
  QueuePointer(false, *pendingRelease_);
  pendingRelease_.reset();
}

void InputDriver::QueuePointer(bool down, engine::Vec2 position) {
  if (pointer_ == Pointer::Mouse) {
    input_.QueueMouseButton(engine::kMouseLeft, down, position);
  } else {
    input_.QueueTouch(kFinger, down ? engine::TouchPhase::Began : engine::TouchPhase::Ended, position);
  }
}

}  // namespace juiceyard::bot
