/*
 * Turns anchors, pivot and offsets into screen rectangles by climbing to the root canvas and
 * laying out each level inside the one above. The scale is found once, from the topmost canvas,
 * and handed unchanged through the whole climb. Nothing is cached, so a changed field or screen
 * size shows in the next call. AnchoredPositionFor runs the same sums backwards.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {

// Anchors and pivot are fractions and only the offsets are scaled. In a 1080x1920 parent at scale
// 1, with anchors and pivot at (1, 1), anchoredPosition (-20, -20) and sizeDelta (100, 100), the
// pivot point is (1060, 1900) and the rectangle starts at (960, 1800).
UiRect AnchoredRect(const RectTransform& rect, const UiRect& parent, float scale) {
  const Vec2 anchorLow = parent.position + rect.anchorMin * parent.size;
  const Vec2 anchorHigh = parent.position + rect.anchorMax * parent.size;
  // With the anchors apart, sizeDelta is added to the box they span, so a negative value makes a
  // margin; with the anchors together it is the whole size.
  const Vec2 size = (anchorHigh - anchorLow) + rect.sizeDelta * scale;
  const Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * rect.pivot + rect.anchoredPosition * scale;
  return {pivotPoint - size * rect.pivot, size};
}

UiRect RectIn(const Object& object, Vec2 screenSize, float scale) {
  const UiRect screen{Vec2(0.0f), screenSize};
  // Tested before the RectTransform is looked up, so a root canvas fills the screen whatever its
  // own RectTransform says. A nested canvas fails the test and is laid out like any other element.
  if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return screen;
  const UiRect parent = object.parent() ? RectIn(*object.parent(), screenSize, scale) : screen;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  return rect ? AnchoredRect(*rect, parent, scale) : parent;
}

Vec2 ScreenSizeFor(const Component& component) {
  if (const auto* ui = component.world().Find<UiSystem>()) return ui->screenSize();
  return UiSystem::kDefaultScreenSize;
}

}  // namespace

UiRect RectTransform::screenRect() const { return ScreenRect(ScreenSizeFor(*this)); }

UiRect RectTransform::ScreenRect(Vec2 screenSize) const { return ScreenRectOf(object(), screenSize); }

Vec2 RectTransform::AnchoredPositionFor(Vec2 screenPoint, Vec2 screenSize) const {
  const float scale = UiScaleOf(object(), screenSize);
  // The element's own canvas is not looked at here; its parent's rectangle is the frame the
  // anchors refer to.
  const UiRect parent = object().parent() ? RectIn(*object().parent(), screenSize, scale) : UiRect{Vec2(0.0f), screenSize};
  const Vec2 anchorLow = parent.position + anchorMin * parent.size;
  const Vec2 anchorHigh = parent.position + anchorMax * parent.size;
  const Vec2 anchorPivot = anchorLow + (anchorHigh - anchorLow) * pivot;
  // Solves the pivot line of AnchoredRect for anchoredPosition: with the anchor point at x 540, a
  // target at x 640 and scale 2, the result is 50 canvas units.
  return (screenPoint - anchorPivot) / scale;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin = min;
  anchorMax = max;
}

void RectTransform::Stretch() {
  SetAnchors(Vec2(0.0f), Vec2(1.0f));
  anchoredPosition = Vec2(0.0f);
  sizeDelta = Vec2(0.0f);
}

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
  type.Name("RectTransform");
  type.Field("anchorMin", &RectTransform::anchorMin);
  type.Field("anchorMax", &RectTransform::anchorMax);
  type.Field("pivot", &RectTransform::pivot);
  type.Field("anchoredPosition", &RectTransform::anchoredPosition);
  type.Field("sizeDelta", &RectTransform::sizeDelta);
}

UiRect ScreenRectOf(const Object& object, Vec2 screenSize) {
  return RectIn(object, screenSize, UiScaleOf(object, screenSize));
}

float UiScaleOf(const Object& object, Vec2 screenSize) {
  const Canvas* canvas = RootCanvasOf(object);
  return canvas ? canvas->ScaleFactor(screenSize) : 1.0f;
}

Canvas* RootCanvasOf(const Object& object) {
  Canvas* found = nullptr;
  for (const Object* at = &object; at; at = at->parent()) {
    // The climb goes on past the first canvas, so each higher one replaces the last and the
    // topmost remains.
    if (auto* canvas = at->GetComponent<Canvas>()) found = canvas;
  }
  return found;
}

}  // namespace engine
