#pragma once
// One box of the backpack: a fixed set of fruit slots, filled front to back and emptied back to
// front. A slot is occupied when its type is not Empty; an occupied slot is shown, a free one
// hidden, and every operation changes both together.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/foundation/Vocabulary.hpp"
#include "game/player/FruitSlot.hpp"

namespace game {

class BackpackBox : public engine::Component {
 public:
  // Hooks
  // Gathers the slots active below the box, in hierarchy order.
  void onCreate() override;

  // Contents
  // Fills the first hidden slot; nothing when every slot is shown.
  void Add(EFruitType type);
  // Frees the last shown slot of that kind.
  bool Remove(EFruitType type);
  void Clear();

  // Queries
  bool IsFull() const;
  bool IsEmpty() const;
  bool HasByType(EFruitType type) const;

  std::vector<engine::Handle<FruitSlot>> slots;

  static void Describe(engine::TypeBuilder<BackpackBox>& type);
};

}  // namespace game
