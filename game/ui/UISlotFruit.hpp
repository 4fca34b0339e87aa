#pragma once
// One line of a heads-up counter: an icon and a number, such as a fruit kind and how many of it
// the backpack holds, or a juice and the bottles its order still wants. UIFruits and UIOrders
// write both; the slot has no behaviour of its own.
#include "engine/core/Component.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UISlotFruit : public engine::Component {
 public:
  engine::Handle<engine::Text> textAmount;
  engine::Handle<engine::Image> imageIcon;

  static void Describe(engine::TypeBuilder<UISlotFruit>& type) {
    type.Name("UISlotFruit");
    type.Field("textAmount", &UISlotFruit::textAmount);
    type.Field("imageIcon", &UISlotFruit::imageIcon);
  }
};

}  // namespace game
