/*
 * Asks the level for its open order lines, balances the container to one child per line, then
 * writes each line's icon and amount by position. The line pointers are read right after the level
 * supplies them.
 */
#include "game/ui/UIOrders.hpp"

#include <string>

#include "game/foundation/GameManager.hpp"
#include "game/foundation/Level.hpp"
#include "game/ui/UIUtils.hpp"

namespace game {

void UIOrders::Describe(engine::TypeBuilder<UIOrders>& type) {
  type.Name("UIOrders");
  type.Field("panel", &UIOrders::panel);
  type.Field("slot", &UIOrders::slot);
  type.Field("content", &UIOrders::content);
}

void UIOrders::onLateFrame() {
  const Level* level = Level::singleton.get();
  if (!level || !slot || !content) return;
  if (panel) panel->SetActive(!level->isCompleted);
  std::vector<const BottleCost*>& lines = lines_;
  level->GetActiveBottleCosts(lines);
  const auto open = static_cast<std::int32_t>(lines.size());
  // Slots belong to positions, not orders: when the first of three lines is paid off, the last
  // child goes and the other two are rewritten.
  UIUtils::BalanceCopies(slot->object(), open, *content);
  const auto& children = content->object().children();
  for (std::size_t i = 0; i < lines.size() && i < children.size(); ++i) {
    auto* line = children[i]->GetComponent<UISlotFruit>();
    if (!line) continue;
    if (line->imageIcon && GameManager::singleton) line->imageIcon->sprite = GameManager::singleton->GetFruitBottleIconByType(lines[i]->type);
    if (line->textAmount) line->textAmount->text = std::to_string(lines[i]->amount);
  }
}

}  // namespace game
