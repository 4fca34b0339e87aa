#pragma once
// Spawns the input controller that fits the build's platform (the joystick on a phone, the
// keyboard elsewhere) and publishes it for the avatar and the click feedback, together with its
// steering as each frame begins.
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/player/IInputController.hpp"
#include "game/player/Steering.hpp"

namespace game {

class ControllerManager : public engine::Component {
 public:
  ControllerManager();
  ~ControllerManager() override;

  // Hooks
  void onCreate() override;
  void onDestroyed() override;

  // Templates
  // The first template whose controller reports `type`; empty when none does.
  engine::Handle<engine::Object> GetByType(EControllerType type) const;

  // The spawned controller of the newest manager; each manager overwrites it at its onCreate.
  static inline engine::Handle<IInputController> input;
  // `input` read as the current frame began, or as a manager replaced it: what the avatar, the
  // interaction pass and the fruit steer by.
  static inline Steering steering;

  std::vector<engine::Handle<engine::Object>> controllers;
  engine::Handle<engine::Transform> parent;

  static void Describe(engine::TypeBuilder<ControllerManager>& type);

 private:
  class SteeringSampler;
  std::unique_ptr<SteeringSampler> sampler_;
};

}  // namespace game
