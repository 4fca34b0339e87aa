#pragma once
// The backpack counter: one slot per fruit kind collected so far in the level, in the order the
// kinds were first collected, each with the kind's icon and its count in the backpack. A kind
// unloaded to nothing keeps its slot and shows 0.
#include "engine/core/Component.hpp"
#include "game/ui/UISlotFruit.hpp"

namespace game {

class UIFruits : public engine::Component {
 public:
  // Hooks
  void onFrame() override;

  engine::Handle<engine::Object> panel;
  // The template slot; it must sit outside `content`, which is balanced to the kinds collected.
  engine::Handle<UISlotFruit> slot;
  engine::Handle<engine::Transform> content;

  static void Describe(engine::TypeBuilder<UIFruits>& type);
};

}  // namespace game
