/*
 * Walks the canvas trees and the world labels and writes what they show as JSON. Rectangles are
 * worked out in screen pixels by the same layout functions the elements use, and are divided by
 * the pixel ratio only when they are stored. LabelScreenRect does the geometry for one label, and
 * DumpWorldLabels turns each result into an entry.
 */
#include "engine/ui/OverlayDump.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {

Json RectJson(const UiRect& rect) { return {rect.position.x, rect.position.y, rect.size.x, rect.size.y}; }

// With a ratio of 2, a 200x80 pixel rectangle at (100, 40) becomes 100x40 at (50, 20).
UiRect Logical(const UiRect& rect, float ratio) { return {rect.position / ratio, rect.size / ratio}; }

void DumpElement(const Object& object, const UiSystem& ui, Json& out) {
  const float ratio = ui.pixelRatio();
  const UiRect rect = ScreenRectOf(object, ui.screenSize());
  Json entry = Json::object();
  entry["path"] = object.Path();
  entry["active"] = object.activeInHierarchy();
  entry["rect"] = RectJson(Logical(rect, ratio));
  if (const auto* text = object.GetComponent<Text>()) {
    entry["text"] = text->text;
    // The font size is in canvas units, so it is scaled to screen pixels first and then to logical
    // ones: size 36 at scale 2 and ratio 2 gives 36.
    entry["textHeight"] = text->fontSize * UiScaleOf(object, ui.screenSize()) / ratio;
  }
  if (const auto* image = object.GetComponent<Image>()) {
    // The key is written even without a sprite, as null, so a reader can tell an image with no
    // sprite from an element that is no image.
    entry["sprite"] = image->sprite.asset ? Json(image->sprite.asset->name()) : Json(nullptr);
    entry["enabled"] = image->enabled;
  }
  if (const auto* button = object.GetComponent<Button>()) entry["button"] = {{"interactable", button->IsInteractable()}};
  out.push_back(std::move(entry));
  // The parent's entry goes in before its children's, into the same flat array; only the path
  // shows the nesting.
  for (const Object* child : object.children()) DumpElement(*child, ui, out);
}

}  // namespace

Json DumpOverlay(const UiSystem& ui) {
  Json out = Json::array();
  for (const Canvas* canvas : ui.Canvases()) DumpElement(canvas->object(), ui, out);
  return out;
}

WorldLabelScreenRect LabelScreenRect(const WorldLabel& label, const UiSystem& ui, const ScreenProjection& project) {
  const float ratio = ui.pixelRatio();
  // The label is first kept on the screen and then moved clear of the shields, so the shields have
  // the last word. Everything below is measured from these final corners.
  const WorldLabelPlacement placement = WorldLabel::KeepClearOf(WorldLabel::KeepOnScreen(label.Place(project, ratio), ui.screenSize()), ui.LabelShieldRects());
  // The plate's corners need not line up with the screen axes, so the box is grown over all of
  // them, starting from the first.
  Vec2 low = placement.corners[0], high = placement.corners[0];
  for (Vec2 corner : placement.corners) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  WorldLabelScreenRect screen;
  screen.rect = Logical({low, high - low}, ratio);
  screen.textHeight = label.fontSize * placement.pixelsPerUnit / ratio;
  screen.ahead = placement.visible;
  const Vec2 size = ui.screenSize();
  // Both flags compare screen pixels with screen pixels, before any division by the ratio. A plate
  // that only touches an edge from outside is not on screen, while one that touches it from inside
  // still counts as inside.
  screen.onScreen = screen.ahead && high.x > 0.0f && high.y > 0.0f && low.x < size.x && low.y < size.y;
  screen.inside = screen.ahead && low.x >= 0.0f && low.y >= 0.0f && high.x <= size.x && high.y <= size.y;
  return screen;
}

Json DumpWorldLabels(const UiSystem& ui, const ScreenProjection& project) {
  Json out = Json::array();
  for (const WorldLabel* label : ui.Labels()) {
    const WorldLabelScreenRect screen = LabelScreenRect(*label, ui, project);
    const UiRect& rect = screen.rect;
    out.push_back({{"path", label->object().Path()},
                   {"text", label->text},
                   {"screen",
                    {{"x", rect.position.x}, {"y", rect.position.y}, {"w", rect.size.x}, {"h", rect.size.y},
                     {"textHeight", screen.textHeight}, {"onScreen", screen.onScreen}, {"inside", screen.inside}}}});
  }
  return out;
}

}  // namespace engine
