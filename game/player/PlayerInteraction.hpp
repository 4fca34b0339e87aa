#pragma once
// The avatar's interactions: the sword it holds, the strikes of its hit animation, and the
// registers through which presses, pickup boxes and drop-off areas make themselves known while
// the avatar stands in their trigger volumes (the other side registers; this never searches).
#include <algorithm>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {
class Collider;
}

namespace game {

class Player;
class BottlePlaceholder;
class Press;
class PickupBox;
class DropOffArea;

class PlayerInteraction : public engine::Component {
 public:
  // One of the three registers below, named by member.
  template <class T>
  using RegisterOf = std::vector<engine::Handle<T>> PlayerInteraction::*;

  // Hooks
  // The sword shows while no bottles are carried and the level is not complete; then the
  // interaction pass runs, at most every interactionInterval.
  void onFrame() override;

  // Strikes
  // One blow of the hit animation at the target bush (which may have no fruit left).
  void OnHit();

  // The interaction pass
  // Standing still: one fruit of the press's kind flies from the backpack into it.
  void AddToPress(Press& press);
  // Even while walking: one bottle glides from the pickup box into the carry box.
  void Pickup(PickupBox& pickupBox);
  // Standing still: one carried bottle (landed in its slot) is thrown on an arc onto the truck.
  void DropOff();

  // Registration, kept by presses, pickup boxes and drop-off areas: append on entering, remove
  // one occurrence on leaving; no duplicate test, so an entry present twice is served twice.
  // The interaction of the avatar whose collider this is, or null for any other collider.
  static PlayerInteraction* OfPlayerCollider(const engine::Collider& other);
  template <class T>
  static void Register(std::vector<engine::Handle<T>>& list, T& entry);
  template <class T>
  static void Unregister(std::vector<engine::Handle<T>>& list, const T& entry);
  // The contract as the registering side's volume hooks keep it: the avatar's collider entering
  // adds `entry` to that register of its interaction, leaving removes one occurrence.
  template <class T>
  static void OnVolumeEntered(RegisterOf<T> list, const engine::Collider& other, T& entry);
  template <class T>
  static void OnVolumeExited(RegisterOf<T> list, const engine::Collider& other, const T& entry);

  static inline float interactionInterval = 0.1f;

 private:
  float nextInteractionTime = 0.0f;

 public:
  engine::Handle<Player> player;
  engine::Handle<engine::Object> katana;
  std::vector<engine::Handle<Press>> presses;
  std::vector<engine::Handle<PickupBox>> pickupBoxes;
  std::vector<engine::Handle<DropOffArea>> dropOffAreas;

  static void Describe(engine::TypeBuilder<PlayerInteraction>& type);

 private:
  void UpdateKatana();
  bool IsInteractionDue();
  void RunPass();
  bool CanUnload() const;
  BottlePlaceholder* LaunchBottle(const engine::Transform& from);
};

template <class T>
void PlayerInteraction::Register(std::vector<engine::Handle<T>>& list, T& entry) {
  list.emplace_back(&entry);
}

template <class T>
void PlayerInteraction::Unregister(std::vector<engine::Handle<T>>& list, const T& entry) {
  auto it = std::find_if(list.begin(), list.end(), [&entry](const auto& item) { return item.get() == &entry; });
  if (it != list.end()) list.erase(it);
}

template <class T>
void PlayerInteraction::OnVolumeEntered(RegisterOf<T> list, const engine::Collider& other, T& entry) {
  if (PlayerInteraction* interaction = OfPlayerCollider(other)) Register(interaction->*list, entry);
}

template <class T>
void PlayerInteraction::OnVolumeExited(RegisterOf<T> list, const engine::Collider& other, const T& entry) {
  if (PlayerInteraction* interaction = OfPlayerCollider(other)) Unregister(interaction->*list, entry);
}

}  // namespace game
