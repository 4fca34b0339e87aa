#pragma once
// The fruit backpack on the avatar's back: boxes of slots, as many in use as the profile's
// backpack level. Fruit fills the first box with room; unloading takes from the last box that
// holds the kind. When the last free slot fills, the full sign shows for 3 s.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Sequence.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/foundation/Vocabulary.hpp"
#include "game/player/BackpackBox.hpp"

namespace game {

class Player;

class PlayerBackpack : public engine::Component {
 public:
  static constexpr float kFullNotificationSeconds = 3.0f;

  // Hooks
  // Gathers the boxes active below the backpack, in hierarchy order.
  void onCreate() override;
  // Takes the profile's number of boxes into use and starts empty.
  void onBegin() override;
  // The visible part hides once the level is complete.
  void onFrame() override;
  // The full sign faces the way the camera looks.
  void onLateFrame() override;

  // Contents
  void Add(EFruitType type);
  bool Remove(EFruitType type);
  void Clear();
  void ClearBox(BackpackBox& box);
  // Raises the profile's backpack level and brings the next box into use, up to the maximum.
  void Upgrade();
  // Whether Upgrade would grow the backpack: below the profile's maximum and a next box to use.
  bool CanUpgrade() const;

  // Queries (over the boxes in use)
  bool IsFull() const;
  bool IsEmpty() const;
  std::int32_t GetFruitCountByType(EFruitType type) const;
  // Fruit held of every kind, and the slots there are for it.
  std::int32_t GetFruitCount() const;
  std::int32_t GetCapacity() const;

  // Full notification; overlapping runs are allowed and the first to end hides the sign
  void NotifyOnFullBackpack();
  engine::Sequence OnNotifyFullBackpack();

  engine::Handle<Player> player;
  engine::Handle<engine::Object> content;
  engine::Handle<engine::Object> notification;
  std::vector<engine::Handle<BackpackBox>> boxes;
  std::vector<engine::Handle<BackpackBox>> currentBoxes;

  static void Describe(engine::TypeBuilder<PlayerBackpack>& type);
};

}  // namespace game
