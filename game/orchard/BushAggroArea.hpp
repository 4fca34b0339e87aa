#pragma once
// The trigger volume around a bush: the avatar's controller is told when the avatar enters it
// (that bush becomes the target) and when it leaves (only this area's bush goes out of reach).
#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"

namespace game {

class Bush;

class BushAggroArea : public engine::Component {
 public:
  // Hooks
  void onVolumeEntered(engine::Collider& other) override;
  void onVolumeExited(engine::Collider& other) override;

  engine::Handle<Bush> bush;

  static void Describe(engine::TypeBuilder<BushAggroArea>& type);
};

}  // namespace game
