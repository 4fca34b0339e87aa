/*
 * Connects a JoystickWidget to the pointers that Input reports. While enabled, the component is
 * registered with Input, and FollowPointer then does the work: it refreshes the widget's settings,
 * puts an idle background back at its resting place, and either looks for a new pointer or follows
 * the one in owner_. That owner is a finger id or the mouse, and it stays the same until Release,
 * so a second finger cannot steal the stick. The widget turns positions into the stick's value.
 */
#include "engine/input/Joystick.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"

namespace engine {

// All four edges count as inside, so a press on the very border of the screen still matches a
// full-screen area.
bool ScreenArea::Contains(Vec2 fraction) const {
  return fraction.x >= min.x && fraction.x <= max.x && fraction.y >= min.y && fraction.y <= max.y;
}

void ScreenArea::Describe(RecordBuilder<ScreenArea>& record) {
  record.Field("min", &ScreenArea::min);
  record.Field("max", &ScreenArea::max);
}

void Joystick::Describe(TypeBuilder<Joystick>& type) {
  type.Name("Joystick");
  type.Field("handleRange", &Joystick::handleRange);
  type.Field("deadZone", &Joystick::deadZone);
  type.Field("axisOptions", &Joystick::axisOptions);
  type.Field("snapX", &Joystick::snapX);
  type.Field("snapY", &Joystick::snapY);
  type.Field("mode", &Joystick::mode);
  type.Field("moveThreshold", &Joystick::moveThreshold);
  type.Field("anchor", &Joystick::anchor);
  type.Field("offset", &Joystick::offset);
  type.Field("radius", &Joystick::radius);
  type.Field("activationArea", &Joystick::activationArea);
}

// ---- Hooks ----------------------------------------------------------------------------------

void Joystick::onEnabled() {
  Input* input = world().Find<Input>();
  if (!input) {
    LogWarning("Joystick on \"" + object().Path() + "\": the world has no Input; the joystick stays at rest");
    return;
  }
  // The widget is laid out before it is registered, so its placement is already right ahead of the
  // first FollowPointer.
  widget_.SetSettings(settings());
  widget_.SetBackground(RestingCentre(input->screenSize()), radius);
  input->AddJoystick(*this);
}

void Joystick::onDisabled() {
  // Releasing first leaves a disabled stick reporting zero, and with no stale owner when it is
  // enabled again.
  Release();
  if (Input* input = world().Find<Input>()) input->RemoveJoystick(*this);
}

// ---- Driving --------------------------------------------------------------------------------

void Joystick::FollowPointer(const Input& input) {
  // Settings are copied in on every call, so a changed field takes effect even in the middle of a
  // drag.
  widget_.SetSettings(settings());
  // During a drag a Floating or Dynamic background sits where the pointer put it; placing it here
  // would pull it back to rest.
  if (!widget_.isDragging()) widget_.SetBackground(RestingCentre(input.screenSize()), radius);
  if (owner_ == kNoPointer) TakePointer(input);
  else TrackOwner(input);
}

// With the default anchor (0.15, 0.2) and no offset, a 1000 by 500 screen gives (150, 100).
Vec2 Joystick::RestingCentre(Vec2 screenSize) const { return anchor * screenSize + offset; }

JoystickSettings Joystick::settings() const {
  return JoystickSettings{handleRange, deadZone, axisOptions, snapX, snapY, mode, moveThreshold};
}

void Joystick::TrackOwner(const Input& input) {
  if (owner_ == kMousePointer) {
    widget_.PointerDrag(input.mousePosition());
    if (!input.IsMouseButtonHeld(kMouseLeft)) Release();
    return;
  }
  const Touch* touch = input.FindTouch(owner_);
  // A finger that Input no longer knows counts as lifted, so the stick cannot stay deflected
  // without an owner.
  if (!touch) {
    Release();
    return;
  }
  widget_.PointerDrag(touch->position);
  if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) Release();
}

void Joystick::TakePointer(const Input& input) {
  for (int i = 0; i < input.touchCount(); ++i) {
    const Touch& touch = input.GetTouch(i);
    // Only a touch in its Began phase can take the stick; a finger that started elsewhere and slid
    // into the area is passed over.
    if (touch.phase != TouchPhase::Began || !IsOnFreeScreen(input, touch.position)) continue;
    // A Fixed widget refuses a touch outside its circle, and the loop then tries the next touch.
    if (widget_.PointerDown(touch.position)) {
      owner_ = touch.fingerId;
      return;
    }
  }
  // A desktop drag stands in for a finger; with fingers down the mouse is their echo and ignored.
  if (input.touchCount() > 0 || !input.WasMouseButtonPressed(kMouseLeft)) return;
  const Vec2 position = input.mousePosition();
  // The screen check must come first, because an accepted PointerDown already starts the drag.
  if (IsOnFreeScreen(input, position) && widget_.PointerDown(position)) owner_ = kMousePointer;
}

// A press the overlay takes is never the stick's, even when it slides off the overlay later.
bool Joystick::IsOnFreeScreen(const Input& input, Vec2 position) const {
  return !input.IsOverOverlay(position) && IsInActivationArea(position, input.screenSize());
}

bool Joystick::IsInActivationArea(Vec2 position, Vec2 screenSize) const {
  // A fixed joystick is picked up on its background, which the widget checks.
  if (mode == JoystickMode::Fixed) return true;
  // Guards the division below; without a usable screen size a Floating or Dynamic stick takes no
  // press.
  if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return false;
  return activationArea.Contains(position / screenSize);
}

void Joystick::Release() {
  widget_.PointerUp();
  owner_ = kNoPointer;
}

}  // namespace engine
