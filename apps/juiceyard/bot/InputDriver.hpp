#pragma once
// The bot's hands: a wanted walking direction becomes game-controller stick events (the phone's
// joystick and the desktop keyboard both steer from the left stick while their own input
// rests), and a press on the screen becomes a tap of a finger or a click of the mouse, down in
// one frame and up in the next. Everything goes through the input queue, as a device's events do.
#include <optional>

#include "engine/core/Math.hpp"

namespace engine {
class Input;
}

namespace juiceyard::bot {

class InputDriver {
 public:
  enum class Pointer { Finger, Mouse };
  // The finger the bot taps with.
  static constexpr int kFinger = 0;

  InputDriver(engine::Input& input, Pointer pointer) : input_(input), pointer_(pointer) {}

  // Steering
  // A ground direction in world axes (x right, z forward); the zero vector lets the stick go.
  // Only a change is queued.
  void Steer(engine::Vec3 direction);
  void ReleaseStick() { Steer(engine::Vec3(0.0f)); }
  bool IsSteering() const { return stick_ != engine::Vec2(0.0f); }

  // Pointer
  // Starts a press at a screen point (pixels, origin bottom-left); false while one is under way.
  bool Tap(engine::Vec2 screenPoint);
  bool IsTapping() const { return pendingRelease_.has_value(); }
  // Once a frame, before the frame runs and before any Tap of that frame: lifts the pointer
  // pressed the frame before.
  void BeforeFrame();

 private:
  void QueuePointer(bool down, engine::Vec2 position);

  engine::Input& input_;
  Pointer pointer_;
  engine::Vec2 stick_{0.0f};
  // Where the pointer went down in the frame before, to lift it there.
  std::optional<engine::Vec2> pendingRelease_;
};

}  // namespace juiceyard::bot
