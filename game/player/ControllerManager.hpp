#pragma once
// Spawns the input controller that fits the build's platform (the joystick on a phone, the
// keyboard elsewhere) and publishes it for the avatar and the click feedback.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/player/IInputController.hpp"

namespace game {

class ControllerManager : public engine::Component {
 public:
  // Hooks
  void onCreate() override;

  // Templates
  // The first template whose controller reports `type`; empty when none does.
  engine::Handle<engine::Object> GetByType(EControllerType type) const;

  // The spawned controller of the newest manager; each manager overwrites it at its onCreate.
  static inline engine::Handle<IInputController> input;

  std::vector<engine::Handle<engine::Object>> controllers;
  engine::Handle<engine::Transform> parent;

  static void Describe(engine::TypeBuilder<ControllerManager>& type);
};

}  // namespace game
