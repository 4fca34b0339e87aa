#pragma once
// The shop spot in the yard: the shop window is open while the avatar stands in its volume.
#include "engine/core/Component.hpp"

namespace game {

class Shop : public engine::Component {
 public:
  // Hooks; colliders without a Player are ignored
  void onVolumeEntered(engine::Collider& other) override;
  void onVolumeExited(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<Shop>& type) { type.Name("Shop"); }
};

}  // namespace game
