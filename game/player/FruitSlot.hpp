#pragma once
// One place for one fruit in a backpack box; it shows the model of the kind it holds.
#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/foundation/Vocabulary.hpp"

namespace game {

class FruitSlot : public engine::Component {
 public:
  // Hooks
  void onFrame() override;

  engine::Handle<engine::Object> orange;
  engine::Handle<engine::Object> apple;
  engine::Handle<engine::Object> pomegrade;
  EFruitType type = EFruitType::Empty;

  static void Describe(engine::TypeBuilder<FruitSlot>& type);
};

}  // namespace game
