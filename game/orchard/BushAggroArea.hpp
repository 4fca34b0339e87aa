#pragma once
// The trigger volume around a bush: entering it makes that bush the avatar's target, leaving any
// such area clears the target, whichever bush it held.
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
