/*
 * Looks for one panel that hides everything behind the overlay by itself. Each object in the
 * canvases' draw order must pass both the look test and the size test; two panels that cover half
 * the screen each do not count.
 */
#include "engine/ui/ScreenCover.hpp"

#include <cmath>

#include "engine/core/Object.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {

// A button tints its panel by its state, and a turned rectangle leaves the corners open.
bool IsPlainOpaquePanel(const Object& object) {
  if (object.GetComponent<Button>()) return false;
  const Vec3 x = object.transform().rotation() * Vec3(1.0f, 0.0f, 0.0f);
  // The turned x axis has a y part equal to the sine of the angle, so rounding noise passes while
  // a turn of one degree, about 0.017, is refused.
  if (std::abs(x.y) > 1e-4f) return false;
  for (const auto& component : object.components()) {
    const auto* panel = dynamic_cast<const Panel*>(component.get());
    if (panel && panel->enabled && !panel->sprite.asset && panel->color.a >= 1.0f && panel->cornerRadius <= 0.0f) {
      return true;
    }
  }
  return false;
}

bool Spans(const UiRect& rect, Vec2 screenSize) {
  return rect.position.x <= 0.0f && rect.position.y <= 0.0f && rect.max().x >= screenSize.x &&
         rect.max().y >= screenSize.y;
}

}  // namespace

bool OverlayHidesScreen(const std::vector<Canvas*>& canvases, Vec2 screenSize) {
  // On an empty screen any rectangle around the origin would pass Spans, so the answer is no.
  if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return false;
  for (const Canvas* canvas : canvases) {
    if (!canvas) continue;
    for (const Object* object : DrawOrder(*canvas)) {
      if (IsPlainOpaquePanel(*object) && Spans(ScreenRectOf(*object, screenSize), screenSize)) return true;
    }
  }
  return false;
}

}  // namespace engine
