#pragma once
// The on-screen joystick as a scene component. Input moves it right after each frame's events
// are applied (before any physics step reads it): the first touch that begins inside its area,
// and not over the screen overlay, owns it until that finger lifts; where no finger is down, a
// left-button mouse drag counts as a touch. Subclasses that override onEnabled or onDisabled must call these.
#include "engine/core/Component.hpp"
#include "engine/core/FieldCodecs.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/JoystickWidget.hpp"

namespace engine {

class Input;

// A rectangle in fractions of the screen, origin bottom-left.
struct ScreenArea {
  Vec2 min{0.0f, 0.0f};
  Vec2 max{1.0f, 0.5f};

  bool Contains(Vec2 fraction) const;
  static void Describe(RecordBuilder<ScreenArea>& record);
};

class Joystick : public Component {
 public:
  // Hooks
  void onEnabled() override;
  void onDisabled() override;

  // Outputs
  float Horizontal() const { return widget_.Horizontal(); }
  float Vertical() const { return widget_.Vertical(); }
  Vec2 Direction() const { return widget_.Direction(); }
  bool isDragging() const { return widget_.isDragging(); }
  // Placement of background and handle, for drawing.
  const JoystickWidget& widget() const { return widget_; }

  // Driving
  // Called by Input once per frame.
  void FollowPointer(const Input& input);
  // The background's centre when nobody drags it, on a screen of this size.
  Vec2 RestingCentre(Vec2 screenSize) const;
  JoystickSettings settings() const;

  static void Describe(TypeBuilder<Joystick>& type);

  // Scene fields
  float handleRange = 1.0f;
  float deadZone = 0.0f;
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;
  bool snapY = false;
  JoystickMode mode = JoystickMode::Fixed;
  float moveThreshold = 1.0f;
  // The background's resting centre: a fraction of the screen plus an offset in pixels.
  Vec2 anchor{0.15f, 0.2f};
  Vec2 offset{0.0f};
  float radius = 100.0f;
  // Where a Floating or Dynamic joystick may be picked up.
  ScreenArea activationArea;

 protected:
  static constexpr int kNoPointer = -2;
  static constexpr int kMousePointer = -1;

  void TrackOwner(const Input& input);
  void TakePointer(const Input& input);
  bool IsOnFreeScreen(const Input& input, Vec2 position) const;
  bool IsInActivationArea(Vec2 position, Vec2 screenSize) const;
  void Release();

  JoystickWidget widget_;
  // The finger id that owns the joystick, kMousePointer, or kNoPointer.
  int owner_ = kNoPointer;
};

}  // namespace engine
