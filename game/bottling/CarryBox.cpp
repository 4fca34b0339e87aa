/*
 * Keeps the carried bottles in two separate marks, a slot's type and its object's active flag. A
 * caller gets a slot from GetEmptyBottle and claims it by setting the type; AddBottle then only
 * reveals it, while RemoveBottle and Clear reset both marks. The queries scan the slots afresh, so
 * there is no stored count to keep in step.
 */
#include "game/bottling/CarryBox.hpp"

#include <algorithm>

#include "game/foundation/Level.hpp"

namespace game {

void CarryBox::Describe(engine::TypeBuilder<CarryBox>& type) {
  type.Name("CarryBox");
  type.Field("box", &CarryBox::box);
  type.Field("content", &CarryBox::content);
  type.Field("placeholders", &CarryBox::placeholders);
  type.Operation("Clear", &CarryBox::Clear);
}

// The search finds active slots only, so it has to run before Clear hides them in onBegin.
void CarryBox::onCreate() {
  placeholders.clear();
  if (!content) return;
  for (BottlePlaceholder* slot : content->object().GetComponentsInChildren<BottlePlaceholder>()) {
    placeholders.emplace_back(slot);
  }
}

void CarryBox::onBegin() { Clear(); }

void CarryBox::onFrame() {
  const bool completed = Level::IsCurrentCompleted();
  if (box) box->SetActive(HasBottles() && !completed);
  // This hides the parent and leaves the active flag of each slot as it was, so
  // GetFirstCarriedBottle and IsEmpty still answer by the slots themselves.
  if (content) content->object().SetActive(!completed);
}

void CarryBox::Clear() {
  for (const auto& slot : placeholders) {
    if (!slot) continue;
    slot->type = EFruitType::Empty;
    slot->object().SetActive(false);
  }
}

void CarryBox::AddBottle(BottlePlaceholder* targetBottle) {
  if (IsSlot(targetBottle) && targetBottle->type != EFruitType::Empty) targetBottle->object().SetActive(true);
}

void CarryBox::RemoveBottle(BottlePlaceholder* targetBottle) {
  if (!IsSlot(targetBottle)) return;
  targetBottle->type = EFruitType::Empty;
  targetBottle->object().SetActive(false);
}

bool CarryBox::HasBottles() const { return GetFirstBottle() != nullptr; }

BottlePlaceholder* CarryBox::GetEmptyBottle() const {
  for (const auto& slot : placeholders) {
    if (slot && slot->type == EFruitType::Empty) return slot.get();
  }
  return nullptr;
}

BottlePlaceholder* CarryBox::GetFirstBottle() const {
  for (const auto& slot : placeholders) {
    if (slot && slot->type != EFruitType::Empty) return slot.get();
  }
  return nullptr;
}

BottlePlaceholder* CarryBox::GetFirstCarriedBottle() const {
  for (const auto& slot : placeholders) {
    if (slot && slot->type != EFruitType::Empty && slot->object().activeSelf()) return slot.get();
  }
  return nullptr;
}

// A box without slots counts as full too, since there is nothing to claim.
bool CarryBox::IsFull() const { return GetEmptyBottle() == nullptr; }

std::int32_t CarryBox::GetBottleCount() const {
  return static_cast<std::int32_t>(std::count_if(placeholders.begin(), placeholders.end(),
                                                 [](const auto& slot) { return slot && slot->type != EFruitType::Empty; }));
}

// With one slot claimed and its bottle still flying, this is true although HasBottles is true as
// well.
bool CarryBox::IsEmpty() const {
  return std::none_of(placeholders.begin(), placeholders.end(),
                      [](const auto& slot) { return slot && slot->object().activeSelf(); });
}

bool CarryBox::IsSlot(const BottlePlaceholder* candidate) const {
  // Null is turned away before the scan, where it could match a handle that holds no slot.
  if (!candidate) return false;
  return std::any_of(placeholders.begin(), placeholders.end(), [candidate](const auto& slot) { return slot == candidate; });
}

}  // namespace game
