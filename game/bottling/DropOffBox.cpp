/*
 * Gathers a crate's slots once and tells which of them is free. GetEmptyBottle goes by type alone,
 * so a caller that sets the type has claimed the slot at once; Add later reveals it and leaves the
 * type as it is.
 */
#include "game/bottling/DropOffBox.hpp"

#include <algorithm>

namespace game {

void DropOffBox::Describe(engine::TypeBuilder<DropOffBox>& type) {
  type.Name("DropOffBox");
  type.Field("content", &DropOffBox::content);
  type.Field("bottles", &DropOffBox::bottles);
}

void DropOffBox::onCreate() {
  bottles.clear();
  if (!content) return;
  for (BottlePlaceholder* slot : content->object().GetComponentsInChildren<BottlePlaceholder>()) {
    bottles.emplace_back(slot);
  }
  ClearAll();
}

void DropOffBox::ClearAll() {
  for (const auto& slot : bottles) {
    if (!slot) continue;
    slot->type = EFruitType::Empty;
    slot->object().SetActive(false);
  }
}

bool DropOffBox::Add(BottlePlaceholder* targetBottle) {
  if (!targetBottle) return false;
  const bool mine = std::any_of(bottles.begin(), bottles.end(), [targetBottle](const auto& slot) { return slot.get() == targetBottle; });
  if (!mine) return false;
  targetBottle->object().SetActive(true);
  return true;
}

// A crate without slots reports full, so a search for a free place passes over it.
bool DropOffBox::IsFull() const { return GetEmptyBottle() == nullptr; }

BottlePlaceholder* DropOffBox::GetEmptyBottle() const {
  for (const auto& slot : bottles) {
    if (slot && slot->type == EFruitType::Empty) return slot.get();
  }
  return nullptr;
}

}  // namespace game
