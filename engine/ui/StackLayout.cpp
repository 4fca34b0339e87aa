/*
 * Places children with a running offset along one axis and zero on the other. Each late frame
 * Arrange takes the screen size from the UiSystem, lets DirectionFor choose column or row, and
 * adds each placed child's sizeDelta and the spacing to the offset.
 */
#include "engine/ui/StackLayout.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

void StackLayout::Describe(TypeBuilder<StackLayout>& type) {
  type.Name("StackLayout");
  type.Field("direction", &StackLayout::direction);
  type.Field("spacing", &StackLayout::spacing);
  type.Field("turnsOnTallScreens", &StackLayout::turnsOnTallScreens);
}

void StackLayout::onLateFrame() { Arrange(); }

StackDirection StackLayout::DirectionFor(Vec2 screenSize) const {
  // A square screen does not count as tall and keeps the direction.
  if (!turnsOnTallScreens || screenSize.y <= screenSize.x) return direction;
  return direction == StackDirection::Vertical ? StackDirection::Horizontal : StackDirection::Vertical;
}

void StackLayout::Arrange() {
  const auto* ui = world().Find<UiSystem>();
  const StackDirection laidOut = DirectionFor(ui ? ui->screenSize() : UiSystem::kDefaultScreenSize);
  float offset = 0.0f;
  for (Object* child : object().children()) {
    // Skipped children leave the offset alone, so they leave no gap.
    if (!child->activeSelf()) continue;
    auto* rect = child->GetComponent<RectTransform>();
    if (!rect) continue;
    if (laidOut == StackDirection::Vertical) {
      rect->anchoredPosition.x = 0.0f;
      // Positions go down as y falls: heights 40 and 60 with spacing 10 put three children at 0,
      // -50 and -120.
      rect->anchoredPosition.y = -offset;
      offset += rect->sizeDelta.y + spacing;
    } else {
      // A row of children pinned by their right edge runs leftwards, so it keeps to the right.
      rect->anchoredPosition.x = rect->pivot.x >= 1.0f ? -offset : offset;
      rect->anchoredPosition.y = 0.0f;
      offset += rect->sizeDelta.x + spacing;
    }
  }
}

}  // namespace engine
