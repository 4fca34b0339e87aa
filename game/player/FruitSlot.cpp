/*
 * Each frame shows the model that matches the slot's type and hides the others, so a type written
 * by BackpackBox needs no further call; Empty matches none and hides all three.
 */
#include "game/player/FruitSlot.hpp"

#include "engine/core/Object.hpp"

namespace game {

void FruitSlot::Describe(engine::TypeBuilder<FruitSlot>& type) {
  type.Name("FruitSlot");
  type.Field("orange", &FruitSlot::orange);
  type.Field("apple", &FruitSlot::apple);
  type.Field("pomegrade", &FruitSlot::pomegrade);
  type.Field("type", &FruitSlot::type);
}

void FruitSlot::onFrame() {
  auto show = [](const engine::Handle<engine::Object>& model, bool shown) {
    if (model) model->SetActive(shown);
  };
  show(orange, type == EFruitType::Orange);
  show(apple, type == EFruitType::Apple);
  show(pomegrade, type == EFruitType::Pomegrade);
}

}  // namespace game
