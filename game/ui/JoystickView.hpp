#pragma once
// The look of the on-screen joystick: a ring where the stick's background is and a knob where
// its handle is, shown while the widget shows its background. Runs after the stick has moved.
#include "engine/core/Component.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

class JoystickView : public engine::Component {
 public:
  void onLateFrame() override;

  engine::Handle<engine::Joystick> joystick;
  engine::Handle<engine::RectTransform> ring;
  engine::Handle<engine::RectTransform> knob;
  // The knob's diameter as a share of the ring's.
  float knobScale = 0.45f;

  static void Describe(engine::TypeBuilder<JoystickView>& type);

 private:
  void Place(engine::RectTransform& rect, engine::Vec2 centre, float diameterPixels, engine::Vec2 screenSize);
};

}  // namespace game
