#pragma once
// The backpack readout on the heads-up display: fruit carried against the backpack's room
// ("3/4"), warm once it is full, and, while bottles are in hand, the bottles against the carry
// box's room beside it. Both hide once the level is complete.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UIBackpack : public engine::Component {
 public:
  // Hooks
  void onFrame() override;

  engine::Handle<engine::Object> fruitPanel;
  engine::Handle<engine::Text> textFruits;
  engine::Handle<engine::Object> bottlePanel;
  engine::Handle<engine::Text> textBottles;
  engine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color fullColor{1.0f, 0.62f, 0.12f, 1.0f};

  static void Describe(engine::TypeBuilder<UIBackpack>& type);
};

}  // namespace game
