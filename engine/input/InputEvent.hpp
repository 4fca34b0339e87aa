#pragma once
// One change reported by a device, a script or a test. Every input source feeds Input with
// these, so a script drives the game exactly as a player does.
#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/input/Key.hpp"
#include "engine/input/Touch.hpp"

namespace engine {

enum class InputEventKind { Key, MouseButton, MouseMove, Touch, GamepadStick, GamepadConnection };

// Mouse buttons by number; 0 is the primary one.
inline constexpr int kMouseLeft = 0;
inline constexpr int kMouseRight = 1;
inline constexpr int kMouseMiddle = 2;
inline constexpr int kMouseButtonCount = 3;

struct InputEvent {
  // Construction
  static InputEvent KeyChange(Key key, bool down);
  static InputEvent MouseButton(int button, bool down, Vec2 position);
  static InputEvent MouseButtonInPlace(int button, bool down);
  static InputEvent MouseMove(Vec2 position);
  static InputEvent TouchChange(int finger, TouchPhase phase, Vec2 position);
  static InputEvent GamepadStick(Vec2 stick);
  static InputEvent GamepadConnection(bool connected);

  friend bool operator==(const InputEvent&, const InputEvent&) = default;

  InputEventKind kind = InputEventKind::Key;
  Key key = Key::A;
  int button = 0;
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;
  // Key and mouse button state; for a connection event, whether the pad is connected.
  bool down = false;
  // Pixels, bottom-left origin; for a stick event the stick value.
  Vec2 position{0.0f};
  // A mouse button event may leave the pointer where it is.
  bool hasPosition = true;
};

// An event with the frame at which it is applied.
struct FramedInputEvent {
  std::uint64_t frame = 0;
  InputEvent event;
};

inline InputEvent InputEvent::KeyChange(Key key, bool down) {
  InputEvent event;
  event.kind = InputEventKind::Key;
  event.key = key;
  event.down = down;
  return event;
}

inline InputEvent InputEvent::MouseButton(int button, bool down, Vec2 position) {
  InputEvent event;
  event.kind = InputEventKind::MouseButton;
  event.button = button;
  event.down = down;
  event.position = position;
  return event;
}

inline InputEvent InputEvent::MouseButtonInPlace(int button, bool down) {
  InputEvent event = MouseButton(button, down, Vec2(0.0f));
  event.hasPosition = false;
  return event;
}

inline InputEvent InputEvent::MouseMove(Vec2 position) {
  InputEvent event;
  event.kind = InputEventKind::MouseMove;
  event.position = position;
  return event;
}

inline InputEvent InputEvent::TouchChange(int finger, TouchPhase phase, Vec2 position) {
  InputEvent event;
  event.kind = InputEventKind::Touch;
  event.finger = finger;
  event.phase = phase;
  event.position = position;
  return event;
}

inline InputEvent InputEvent::GamepadStick(Vec2 stick) {
  InputEvent event;
  event.kind = InputEventKind::GamepadStick;
  event.position = stick;
  return event;
}

inline InputEvent InputEvent::GamepadConnection(bool connected) {
  InputEvent event;
  event.kind = InputEventKind::GamepadConnection;
  event.down = connected;
  return event;
}

}  // namespace engine
