#pragma once
// One line of a level's order list. Lines are shared records: whoever holds one sees the same
// amount the level pays down.
#include <cstdint>
#include <memory>

#include "game/foundation/Vocabulary.hpp"

namespace game {

struct BottleCost {
  EFruitType type = EFruitType::Empty;
  std::int32_t amount = 0;

  static void Describe(engine::RecordBuilder<BottleCost>& record) {
    record.Field("type", &BottleCost::type);
    record.Field("amount", &BottleCost::amount);
  }
};

using BottleCostRef = std::shared_ptr<BottleCost>;

}  // namespace game
