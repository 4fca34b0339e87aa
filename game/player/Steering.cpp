/*
 * Samples a controller once; without one the direction stays zero, and IsMoving compares squared
 * length, so a tiny direction counts as rest.
 */
#include "game/player/Steering.hpp"

namespace game {

Steering Steering::Read(const engine::Handle<IInputController>& controller) {
  Steering sample;
  sample.from = controller;
  if (controller) sample.direction = controller->GetDirection();
  return sample;
}

bool Steering::IsMoving() const {
  return from && glm::dot(direction, direction) >= engine::kEqualitySquaredDistance;
}

}  // namespace game
