#pragma once
// One line of the backpack counter: a fruit kind's icon and how many of it the backpack holds.
// UIFruits writes both; the slot has no behaviour of its own.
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
