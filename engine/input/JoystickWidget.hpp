#pragma once
// The on-screen joystick's behaviour without any drawing: a circular background and a handle the
// player drags. All positions are screen pixels, origin bottom-left, y up.
//
// The input vector is (pointer - centre) / (radius * handleRange), limited to length 1, zero while
// its length is within the dead zone. Fixed keeps the background where it is placed; Floating
// shows it where the pointer lands and hides it on release; Dynamic is Floating whose background
// also follows the pointer once it is dragged past moveThreshold.
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

enum class AxisOptions { Both, Horizontal, Vertical };
enum class JoystickMode { Fixed, Floating, Dynamic };

template <>
struct EnumNames<AxisOptions> {
  static constexpr std::array<std::pair<AxisOptions, std::string_view>, 3> entries{{
      {AxisOptions::Both, "Both"}, {AxisOptions::Horizontal, "Horizontal"}, {AxisOptions::Vertical, "Vertical"}}};
};
template <>
struct EnumNames<JoystickMode> {
  static constexpr std::array<std::pair<JoystickMode, std::string_view>, 3> entries{{
      {JoystickMode::Fixed, "Fixed"}, {JoystickMode::Floating, "Floating"}, {JoystickMode::Dynamic, "Dynamic"}}};
};

struct JoystickSettings {
  float handleRange = 1.0f;
  float deadZone = 0.0f;
  AxisOptions axisOptions = AxisOptions::Both;
  // Snapped axes report -1, 0 or 1.
  bool snapX = false;
  bool snapY = false;
  JoystickMode mode = JoystickMode::Fixed;
  // In handle ranges; only Dynamic uses it.
  float moveThreshold = 1.0f;
};

class JoystickWidget {
 public:
  JoystickWidget() = default;
  JoystickWidget(const JoystickSettings& settings, Vec2 centre, float radius);

  // Setup
  void SetSettings(const JoystickSettings& settings);
  const JoystickSettings& settings() const { return settings_; }
  // Where the background rests; while dragging the widget keeps its own placement.
  void SetBackground(Vec2 centre, float radius);

  // Pointer
  // Fixed takes only a pointer inside the background; Floating and Dynamic take any (the caller
  // decides the activation area) and move the background there. Returns whether it took it.
  bool PointerDown(Vec2 position);
  void PointerDrag(Vec2 position);
  void PointerUp();

  // Outputs
  float Horizontal() const;
  float Vertical() const;
  // (Horizontal, Vertical).
  Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  // The handle's offset from the background centre, in pixels.
  Vec2 handlePosition() const;
  Vec2 handleScreenPosition() const { return centre_ + handlePosition(); }
  Vec2 backgroundCentre() const { return centre_; }
  float backgroundRadius() const { return radius_; }
  bool isBackgroundVisible() const { return visible_; }
  bool isDragging() const { return dragging_; }

 private:
  Vec2 LimitedToAxis(Vec2 value) const;
  float Snapped(float value) const;
  float reach() const;

  JoystickSettings settings_;
  Vec2 centre_{0.0f};
  float radius_ = 100.0f;
  Vec2 input_{0.0f};
  bool dragging_ = false;
  bool visible_ = true;
};

}  // namespace engine
