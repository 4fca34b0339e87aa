#pragma once
// The trigger volume beside the truck: while the avatar stands in it, it is on the avatar's list
// of places to throw carried bottles from.
#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"

namespace game {

class DropOffArea : public engine::Component {
 public:
  // Hooks
  void onVolumeEntered(engine::Collider& other) override;
  void onVolumeExited(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<DropOffArea>& type);
};

}  // namespace game
