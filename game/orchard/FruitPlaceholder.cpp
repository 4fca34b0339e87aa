/*
 * Each physics step either moves the copy towards its destination at 3 units per second or, within
 * 0.1 units of it, runs the callback and destroys the object.
 */
#include "game/orchard/FruitPlaceholder.hpp"

#include "engine/core/World.hpp"

namespace game {

void FruitPlaceholder::Describe(engine::TypeBuilder<FruitPlaceholder>& type) {
  type.Name("FruitPlaceholder");
  type.Field("destination", &FruitPlaceholder::destination);
}

bool FruitPlaceholder::HasDestination() const { return static_cast<bool>(destination); }

void FruitPlaceholder::onPhysicsStep() {
  if (!HasDestination()) return;
  const engine::Vec3 target = destination->position();
  if (glm::distance(transform().position(), target) <= kArrivalDistance) {
    // Moved out and cleared before the call, so the action cannot run a second time.
    std::function<void()> arrival = std::move(callback);
    callback = nullptr;
    if (arrival) arrival();
    world().Destroy(object());
    return;
  }
  transform().SetPosition(engine::MoveTowards(transform().position(), target, kSpeed * world().time().fixedDeltaTime));
}

}  // namespace game
