#pragma once
// Feeds the overlay's pointers from the input state, so a click from the mouse, a finger or an
// input script reaches the same buttons, and tells Input where the overlay takes presses. Joins
// the loop after Input, which applies the frame's events first.
#include <set>

#include "engine/core/World.hpp"

namespace engine {
class Input;
class UiSystem;
}  // namespace engine

namespace juiceyard {

class PointerBridge : public engine::WorldSystem {
 public:
  PointerBridge(engine::World& world, engine::Input& input, engine::UiSystem& ui);
  ~PointerBridge() override;

  void BeginFrame(float deltaTime) override;

 private:
  engine::World& world_;
  engine::Input& input_;
  engine::UiSystem& ui_;
  std::set<int> fingers_;
};

}  // namespace juiceyard
