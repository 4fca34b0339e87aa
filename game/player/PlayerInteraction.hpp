#pragma once
// The avatar's interactions: the sword it holds, the strikes of its hit animation, and the
// registers through which presses, pickup boxes and drop-off areas make themselves known while
// the avatar stands in their trigger volumes (the other side registers; this never searches).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {
class Collider;
}

namespace game {

class Player;

class PlayerInteraction : public engine::Component {
 public:
  // Hooks
  // The sword shows while no bottles are carried and the level is not complete; then the
  // interaction pass runs, at most every interactionInterval.
  void onFrame() override;

  // Strikes
  // One blow of the hit animation at the target bush (which may have no fruit left).
  void OnHit();

  // Registration, kept by presses, pickup boxes and drop-off areas: append on entering, remove
  // one occurrence on leaving; no duplicate test, so an entry present twice is served twice.
  // The interaction of the avatar whose collider this is, or null for any other collider.
  static PlayerInteraction* OfPlayerCollider(const engine::Collider& other);
  static void Register(std::vector<engine::Handle<engine::Component>>& list, engine::Component& entry);
  static void Unregister(std::vector<engine::Handle<engine::Component>>& list, const engine::Component& entry);

  static inline float interactionInterval = 0.1f;

 private:
  float nextInteractionTime = 0.0f;

 public:
  engine::Handle<Player> player;
  engine::Handle<engine::Object> katana;
  // TODO(bottling): typed as Press, PickupBox and DropOffArea once those components exist.
  std::vector<engine::Handle<engine::Component>> presses;
  std::vector<engine::Handle<engine::Component>> pickupBoxes;
  std::vector<engine::Handle<engine::Component>> dropOffAreas;

  static void Describe(engine::TypeBuilder<PlayerInteraction>& type);

 private:
  void UpdateKatana();
  bool IsInteractionDue();
};

}  // namespace game
