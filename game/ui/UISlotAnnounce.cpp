/*
 * Lifts a message by a fixed step each frame, if its rect is set.
 */
#include "game/ui/UISlotAnnounce.hpp"

namespace game {

void UISlotAnnounce::Describe(engine::TypeBuilder<UISlotAnnounce>& type) {
  type.Name("UISlotAnnounce");
  type.Field("rect", &UISlotAnnounce::rect);
  type.Field("textMessage", &UISlotAnnounce::textMessage);
}

void UISlotAnnounce::onFrame() {
  // Sixty frames lift it 360 units.
  if (rect) rect->anchoredPosition.y += kRisePerFrame;
}

}  // namespace game
