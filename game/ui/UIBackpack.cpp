/*
 * Refreshes the fruit and bottle readouts each frame from the Player singleton. One test, an
 * avatar present and the level not completed, decides whether either source pointer is taken; a
 * null source then hides its panel, so the two readouts cannot disagree about completion.
 */
#include "game/ui/UIBackpack.hpp"

#include <string>

#include "game/bottling/CarryBox.hpp"
#include "game/foundation/Level.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerBackpack.hpp"

namespace game {

namespace {
std::string CountOf(std::int32_t held, std::int32_t room) { return std::to_string(held) + "/" + std::to_string(room); }
}  // namespace

void UIBackpack::Describe(engine::TypeBuilder<UIBackpack>& type) {
  type.Name("UIBackpack");
  type.Field("fruitPanel", &UIBackpack::fruitPanel);
  type.Field("textFruits", &UIBackpack::textFruits);
  type.Field("bottlePanel", &UIBackpack::bottlePanel);
  type.Field("textBottles", &UIBackpack::textBottles);
  type.Field("normalColor", &UIBackpack::normalColor);
  type.Field("fullColor", &UIBackpack::fullColor);
}

void UIBackpack::onFrame() {
  const Player* avatar = Player::singleton.get();
  const bool shown = avatar && !Level::IsCurrentCompleted();
  const PlayerBackpack* backpack = shown ? avatar->backpack.get() : nullptr;
  const CarryBox* carryBox = shown ? avatar->carryBox.get() : nullptr;
  if (fruitPanel) fruitPanel->SetActive(backpack != nullptr);
  if (backpack && textFruits) {
    textFruits->text = CountOf(backpack->GetFruitCount(), backpack->GetCapacity());
    // The colour is set both ways, so it returns to normal once fruit leaves a full backpack.
    textFruits->color = backpack->IsFull() ? fullColor : normalColor;
  }
  // No carry box counts as zero bottles, which hides the panel through the same test as an empty
  // box.
  const std::int32_t bottles = carryBox ? carryBox->GetBottleCount() : 0;
  if (bottlePanel) bottlePanel->SetActive(bottles > 0);
  if (carryBox && textBottles) {
    textBottles->text = CountOf(bottles, carryBox->GetCapacity());
    textBottles->color = carryBox->IsFull() ? fullColor : normalColor;
  }
}

}  // namespace game
