/*
 * Keeps the contents of one box as the type and active flag of each slot, with no separate count.
 * The queries look at the type alone, while Add looks for a hidden slot and Remove needs both to
 * match, so the two must change together.
 */
#include "game/player/BackpackBox.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"

namespace game {

void BackpackBox::Describe(engine::TypeBuilder<BackpackBox>& type) {
  type.Name("BackpackBox");
  type.Field("slots", &BackpackBox::slots);
  type.Operation("Clear", &BackpackBox::Clear);
}

void BackpackBox::onCreate() {
  slots.clear();
  for (FruitSlot* slot : object().GetComponentsInChildren<FruitSlot>()) slots.emplace_back(slot);
}

void BackpackBox::Add(EFruitType type) {
  for (const auto& slot : slots) {
    // Gaps are refilled first: if the middle of three shown slots is freed, the next Add uses it.
    if (!slot || slot->object().activeSelf()) continue;
    slot->object().SetActive(true);
    slot->type = type;
    return;
  }
}

bool BackpackBox::Remove(EFruitType type) {
  for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
    FruitSlot* slot = it->get();
    if (!slot || slot->type != type || !slot->object().activeSelf()) continue;
    slot->object().SetActive(false);
    slot->type = EFruitType::Empty;
    return true;
  }
  return false;
}

void BackpackBox::Clear() {
  for (const auto& slot : slots) {
    if (!slot) continue;
    slot->object().SetActive(false);
    slot->type = EFruitType::Empty;
  }
}

bool BackpackBox::IsFull() const {
  // Null slots count as neither free nor occupied, so a box without slots is both full and empty.
  return std::none_of(slots.begin(), slots.end(), [](const auto& slot) { return slot && slot->type == EFruitType::Empty; });
}

bool BackpackBox::IsEmpty() const {
  return std::all_of(slots.begin(), slots.end(), [](const auto& slot) { return !slot || slot->type == EFruitType::Empty; });
}

bool BackpackBox::HasByType(EFruitType type) const {
  return std::any_of(slots.begin(), slots.end(), [type](const auto& slot) { return slot && slot->type == type; });
}

}  // namespace game
