/*
 * Computes the joystick's value from pointer positions. PointerDown starts a drag, PointerDrag
 * stores the limited vector in input_, and PointerUp clears it; a drag without an accepted press
 * does nothing. Snapping is applied only when an axis is read, so the handle is drawn from the
 * unsnapped vector.
 */
#include "engine/input/JoystickWidget.hpp"

#include <algorithm>

namespace engine {

JoystickWidget::JoystickWidget(const JoystickSettings& settings, Vec2 centre, float radius) {
  SetSettings(settings);
  SetBackground(centre, radius);
}

void JoystickWidget::SetSettings(const JoystickSettings& settings) {
  settings_ = settings;
  // Outside Fixed mode the background shows only during a drag, so a mode change has to update
  // this too.
  visible_ = settings_.mode == JoystickMode::Fixed || dragging_;
}

void JoystickWidget::SetBackground(Vec2 centre, float radius) {
  centre_ = centre;
  radius_ = radius;
}

bool JoystickWidget::PointerDown(Vec2 position) {
  if (settings_.mode == JoystickMode::Fixed) {
    if (glm::length(position - centre_) > radius_) return false;
  } else {
    centre_ = position;
    visible_ = true;
  }
  dragging_ = true;
  // A Fixed stick pressed off-centre deflects at once; in the other modes the centre was just
  // moved to the pointer, so the value starts at zero.
  PointerDrag(position);
  return true;
}

void JoystickWidget::PointerDrag(Vec2 position) {
  if (!dragging_) return;
  // With radius 100 and handleRange 1, a pointer 150 pixels to the right gives 1.5. In Dynamic
  // mode with moveThreshold 1 the centre then moves 50 pixels after it, and the stored value is
  // cut to 1.
  Vec2 value = LimitedToAxis((position - centre_) / reach());
  const float magnitude = glm::length(value);
  if (settings_.mode == JoystickMode::Dynamic && magnitude > settings_.moveThreshold) {
    // The background trails the pointer so it stays moveThreshold handle ranges away.
    centre_ += value / magnitude * (magnitude - settings_.moveThreshold) * reach();
  }
  if (magnitude <= settings_.deadZone || magnitude <= 0.0f) value = Vec2(0.0f);
  else if (magnitude > 1.0f) value /= magnitude;
  input_ = value;
}

void JoystickWidget::PointerUp() {
  dragging_ = false;
  input_ = Vec2(0.0f);
  visible_ = settings_.mode == JoystickMode::Fixed;
}

float JoystickWidget::Horizontal() const { return settings_.snapX ? Snapped(input_.x) : input_.x; }

float JoystickWidget::Vertical() const { return settings_.snapY ? Snapped(input_.y) : input_.y; }

Vec2 JoystickWidget::handlePosition() const { return input_ * radius_ * settings_.handleRange; }

Vec2 JoystickWidget::LimitedToAxis(Vec2 value) const {
  if (settings_.axisOptions == AxisOptions::Horizontal) value.y = 0.0f;
  if (settings_.axisOptions == AxisOptions::Vertical) value.x = 0.0f;
  return value;
}

// Tests one axis against the dead zone that PointerDrag applied to the whole length: with 0.2, an
// input of (0.9, 0.1) snaps to (1, 0).
float JoystickWidget::Snapped(float value) const {
  if (value > settings_.deadZone) return 1.0f;
  if (value < -settings_.deadZone) return -1.0f;
  return 0.0f;
}

// Pixels of pointer travel for a full deflection; never zero, so a misconfigured widget stays finite.
float JoystickWidget::reach() const { return std::max(radius_ * settings_.handleRange, 1e-3f); }

}  // namespace engine
