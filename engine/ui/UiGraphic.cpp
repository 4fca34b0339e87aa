/*
 * Describes the shared graphic fields once, for derived types such as Text to inherit.
 */
#include "engine/ui/UiGraphic.hpp"

namespace engine {

void UiGraphic::Describe(TypeBuilder<UiGraphic>& type) {
  type.Name("UiGraphic");
  type.Field("color", &UiGraphic::color);
  type.Field("enabled", &UiGraphic::enabled);
  type.Field("raycastTarget", &UiGraphic::raycastTarget);
}

}  // namespace engine
