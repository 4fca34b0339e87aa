#pragma once
// The orders on the heads-up display: one slot per open order line, in the order of the level's
// list, each with the juice's bottle icon and the bottles still wanted. Drawn late in the frame,
// like the board at the truck, so a line paid off earlier in the frame is already gone.
#include <vector>

#include "engine/core/Component.hpp"
#include "game/ui/UISlotFruit.hpp"

namespace game {

struct BottleCost;

class UIOrders : public engine::Component {
 public:
  // Hooks
  void onLateFrame() override;

  engine::Handle<engine::Object> panel;
  // The template slot; it must sit outside `content`, which is balanced to the open lines.
  engine::Handle<UISlotFruit> slot;
  engine::Handle<engine::Transform> content;

  static void Describe(engine::TypeBuilder<UIOrders>& type);

 private:
  // Room for the open lines of one frame, kept for the next.
  std::vector<const BottleCost*> lines_;
};

}  // namespace game
