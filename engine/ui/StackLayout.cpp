#include "engine/ui/StackLayout.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void StackLayout::Describe(TypeBuilder<StackLayout>& type) {
  type.Name("StackLayout");
  type.Field("direction", &StackLayout::direction);
  type.Field("spacing", &StackLayout::spacing);
}

void StackLayout::onLateFrame() { Arrange(); }

void StackLayout::Arrange() {
  float offset = 0.0f;
  for (Object* child : object().children()) {
    if (!child->activeSelf()) continue;
    auto* rect = child->GetComponent<RectTransform>();
    if (!rect) continue;
    if (direction == StackDirection::Vertical) {
      rect->anchoredPosition.y = -offset;
      offset += rect->sizeDelta.y + spacing;
    } else {
      rect->anchoredPosition.x = offset;
      offset += rect->sizeDelta.x + spacing;
    }
  }
}

}  // namespace engine
