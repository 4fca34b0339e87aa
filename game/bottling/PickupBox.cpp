/*
 * Hands out slots by two marks: a slot is available when it is hidden and not listed in
 * reservedSlots_. The reservation covers the time from launch to landing, when the slot is still
 * hidden and would look free. The volume events pass the box to PlayerInteraction for its
 * pickupBoxes list.
 */
#include "game/bottling/PickupBox.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "game/bottling/Bottle.hpp"
#include "game/bottling/Press.hpp"
#include "game/player/PlayerInteraction.hpp"

namespace game {

void PickupBox::Describe(engine::TypeBuilder<PickupBox>& type) {
  type.Name("PickupBox");
  type.Field("press", &PickupBox::press);
  type.Field("content", &PickupBox::content);
  type.Field("bottles", &PickupBox::bottles);
}

void PickupBox::onVolumeEntered(engine::Collider& other) {
  PlayerInteraction::OnVolumeEntered(&PlayerInteraction::pickupBoxes, other, *this);
}

void PickupBox::onVolumeExited(engine::Collider& other) {
  PlayerInteraction::OnVolumeExited(&PlayerInteraction::pickupBoxes, other, *this);
}

engine::Object* PickupBox::GetAvailableBottle() const {
  if (!content) return nullptr;
  for (engine::Object* slot : content->object().children()) {
    if (!slot->activeSelf() && !IsReserved(*slot)) return slot;
  }
  return nullptr;
}

void PickupBox::ReserveSlot(engine::Object& slot) { reservedSlots_.emplace_back(&slot); }

void PickupBox::ReleaseSlot(const engine::Object& slot) {
  // Handles whose slot object is gone leave in the same sweep, so dead reservations do not pile
  // up.
  std::erase_if(reservedSlots_, [&slot](const auto& held) { return !held || held.get() == &slot; });
}

bool PickupBox::IsReserved(const engine::Object& slot) const {
  return std::any_of(reservedSlots_.begin(), reservedSlots_.end(),
                     [&slot](const auto& held) { return held.get() == &slot; });
}

Bottle* PickupBox::GetPickupBottle() const {
  for (const auto& bottle : bottles) {
    // An entry whose bottle is gone is stepped over and stays in the list.
    if (bottle) return bottle.get();
  }
  return nullptr;
}

}  // namespace game
