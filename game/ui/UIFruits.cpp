/*
 * Rebuilds the counter every frame from the level's list of picked kinds: the container is
 * balanced to one child per kind, then child i is written from kind i. It stores nothing between
 * frames, so a new kind or a changed count shows up on the next pass.
 */
#include "game/ui/UIFruits.hpp"

#include <string>

#include "game/foundation/GameManager.hpp"
#include "game/foundation/Level.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/ui/UIUtils.hpp"

namespace game {

void UIFruits::Describe(engine::TypeBuilder<UIFruits>& type) {
  type.Name("UIFruits");
  type.Field("panel", &UIFruits::panel);
  type.Field("slot", &UIFruits::slot);
  type.Field("content", &UIFruits::content);
}

void UIFruits::onFrame() {
  Level* level = Level::singleton.get();
  if (!level || !slot || !content) return;
  if (panel) panel->SetActive(!level->isCompleted);
  const auto kinds = static_cast<std::int32_t>(level->pickedFruits.size());
  UIUtils::BalanceCopies(slot->object(), kinds, *content);
  // With no player or no backpack the slots stay and each shows 0.
  const PlayerBackpack* backpack = Player::singleton ? Player::singleton->backpack.get() : nullptr;
  const auto& children = content->object().children();
  // Bounded by the children as well, so a missing copy ends the loop early.
  for (std::int32_t i = 0; i < kinds && i < static_cast<std::int32_t>(children.size()); ++i) {
    const EFruitType kind = level->pickedFruits[static_cast<std::size_t>(i)];
    auto* line = children[static_cast<std::size_t>(i)]->GetComponent<UISlotFruit>();
    if (!line) continue;
    if (line->imageIcon && GameManager::singleton) line->imageIcon->sprite = GameManager::singleton->GetFruitIconByType(kind);
    if (line->textAmount) line->textAmount->text = std::to_string(backpack ? backpack->GetFruitCountByType(kind) : 0);
  }
}

}  // namespace game
