#pragma once
// The anchored-rectangle layout of an overlay element. Anchors are fractions of the parent's
// rectangle (origin bottom-left); anchoredPosition and sizeDelta are canvas units, so an element
// anchored to a corner stays at that corner whatever the screen size.
//
//   anchor box = parent rect spanned by anchorMin..anchorMax
//   size       = anchor box size + sizeDelta
//   pivot      = anchor box point at `pivot` + anchoredPosition
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/ui/UiRect.hpp"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  // Geometry, in screen pixels with the origin bottom-left
  // For the screen size of the world's UiSystem.
  UiRect screenRect() const;
  UiRect ScreenRect(Vec2 screenSize) const;
  // The anchoredPosition that puts this element's pivot on a screen point.
  Vec2 AnchoredPositionFor(Vec2 screenPoint, Vec2 screenSize) const;

  // Layout
  void SetAnchors(Vec2 min, Vec2 max);
  // Anchors to the parent's corners with no margin: the element covers its parent.
  void Stretch();

  static void Describe(TypeBuilder<RectTransform>& type);

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};
};

// The rectangle an object's overlay content fills: its RectTransform's inside its parent's;
// the parent's when it has none; the whole screen at a root Canvas or above every canvas.
UiRect ScreenRectOf(const Object& object, Vec2 screenSize);
// Pixels per canvas unit for an object: its root canvas's scale, 1 outside any canvas.
float UiScaleOf(const Object& object, Vec2 screenSize);
// The topmost Canvas at or above the object, or null.
Canvas* RootCanvasOf(const Object& object);

}  // namespace engine
