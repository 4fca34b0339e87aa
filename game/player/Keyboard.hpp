#pragma once
// The desktop controller: WASD or the arrow keys steer, the primary mouse button clicks. For
// players with a game controller, its left stick steers while no steering key is held.
#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/player/IInputController.hpp"

namespace engine {
class Input;
}

namespace game {

// The steering keys' direction by the keyboard's rules below; zero while none is held.
engine::Vec3 SteeringKeysDirection(const engine::Input& input);

class Keyboard : public engine::Component, public IInputController {
 public:
  // IInputController
  // Each axis -1, 0 or 1: up and down together cancel, left wins over right. A diagonal is
  // not scaled. With no key held, a deflected stick gives its own direction scaled to length 1.
  engine::Vec3 GetDirection() const override;
  EControllerType Type() const override { return EControllerType::Keyboard; }
  bool IsClickButtonPressed() const override;

  static void Describe(engine::TypeBuilder<Keyboard>& type);

 private:
  // The world's input, found on first use and kept.
  const engine::Input* input() const;
  mutable const engine::Input* input_ = nullptr;
};

}  // namespace game
