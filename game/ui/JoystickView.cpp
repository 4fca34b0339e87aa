/*
 * Copies the joystick widget's pixel geometry onto two overlay rectangles each late frame. The
 * widget decides visibility: while its background is hidden both objects are switched off and
 * their placement is left alone.
 */
#include "game/ui/JoystickView.hpp"

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"

namespace game {

void JoystickView::Describe(engine::TypeBuilder<JoystickView>& type) {
  type.Name("JoystickView");
  type.Field("joystick", &JoystickView::joystick);
  type.Field("ring", &JoystickView::ring);
  type.Field("knob", &JoystickView::knob);
  type.Field("knobScale", &JoystickView::knobScale);
}

void JoystickView::onLateFrame() {
  if (!joystick || !ring || !knob) return;
  const auto* input = world().Find<engine::Input>();
  const engine::Vec2 screen = input ? input->screenSize() : engine::Vec2(1280.0f, 720.0f);
  const engine::JoystickWidget& widget = joystick->widget();
  const bool shown = widget.isBackgroundVisible();
  ring->object().SetActive(shown);
  knob->object().SetActive(shown);
  if (!shown) return;
  const float diameter = 2.0f * widget.backgroundRadius();
  // With a radius of 100 the ring is 200 pixels across and the knob, at a scale of 0.45, is 90.
  Place(*ring, widget.backgroundCentre(), diameter, screen);
  Place(*knob, widget.handleScreenPosition(), diameter * knobScale, screen);
}

void JoystickView::Place(engine::RectTransform& rect, engine::Vec2 centre, float diameterPixels, engine::Vec2 screenSize) {
  const float scale = engine::UiScaleOf(rect.object(), screenSize);
  rect.anchorMin = rect.anchorMax = engine::Vec2(0.0f);
  rect.pivot = engine::Vec2(0.5f);
  // Pixels become canvas units here: 200 pixels at a UI scale of 2 give a size of 100.
  rect.sizeDelta = engine::Vec2(diameterPixels / scale);
  rect.anchoredPosition = rect.AnchoredPositionFor(centre, screenSize);
}

}  // namespace game
