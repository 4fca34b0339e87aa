#pragma once
// The box beside a press that holds its full bottles until the player takes them. Its slots are
// the direct children of `content`: hidden is free, shown is occupied. A bottle in flight holds
// the slot it aims at, so two bottles never share one place.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"

namespace game {

class Press;
class Bottle;

class PickupBox : public engine::Component {
 public:
  // Hooks
  // The avatar standing in the box's volume registers the box with its interaction.
  void onVolumeEntered(engine::Collider& other) override;
  void onVolumeExited(engine::Collider& other) override;

  // Slots
  // The first hidden slot that no bottle in flight holds, or null.
  engine::Object* GetAvailableBottle() const;
  // A launched bottle holds its slot until it lands there (or is gone).
  void ReserveSlot(engine::Object& slot);
  void ReleaseSlot(const engine::Object& slot);

  // Bottles
  // The earliest landed bottle still waiting, or null; the list is not changed.
  Bottle* GetPickupBottle() const;

  engine::Handle<Press> press;
  engine::Handle<engine::Transform> content;
  std::vector<engine::Handle<Bottle>> bottles;

  static void Describe(engine::TypeBuilder<PickupBox>& type);

 private:
  bool IsReserved(const engine::Object& slot) const;

  std::vector<engine::Handle<engine::Object>> reservedSlots_;
};

}  // namespace game
