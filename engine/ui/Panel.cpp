/*
 * Registers the panel's sprite and corner radius on top of the UiGraphic fields.
 */
#include "engine/ui/Panel.hpp"

namespace engine {

void Panel::Describe(TypeBuilder<Panel>& type) {
  type.Name("Panel");
  type.Inherit<UiGraphic>();
  type.Field("sprite", &Panel::sprite);
  type.Field("cornerRadius", &Panel::cornerRadius);
}

}  // namespace engine
