/*
 * Moves a bottle model to the transform it is aimed at, then runs the stored callback and destroys
 * its own object. The physics step does nothing without a destination, which is how a standing
 * slot stays put. With one, the bottle either glides or is left to the rigidbody launched by
 * FireAtPoint; the arrival test is the same for both.
 */
#include "game/bottling/BottlePlaceholder.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/bottling/BallisticVelocity.hpp"
#include "game/foundation/GameManager.hpp"

namespace game {

void BottlePlaceholder::Describe(engine::TypeBuilder<BottlePlaceholder>& type) {
  type.Name("BottlePlaceholder");
  type.Field("type", &BottlePlaceholder::type);
  type.Field("liquidRenderer", &BottlePlaceholder::liquidRenderer);
  type.Field("rigidbody", &BottlePlaceholder::rigidbody);
  type.Field("destination", &BottlePlaceholder::destination);
  type.Field("isSimpleDestination", &BottlePlaceholder::isSimpleDestination);
  type.Operation("FireAtPoint", &BottlePlaceholder::FireAtPoint);
}

void BottlePlaceholder::onFrame() {
  if (type == EFruitType::Empty || !liquidRenderer || !GameManager::singleton) return;
  liquidRenderer->material().color = GameManager::singleton->GetFruitColorByType(type);
}

void BottlePlaceholder::onPhysicsStep() {
  if (!HasDestination()) return;
  const engine::Vec3 target = destination->position();
  if (isSimpleDestination) {
    // At a step of 0.02 seconds this is 5 * 0.02 = 0.1 units; MoveTowards stops at the target and
    // does not overshoot.
    const float step = kGlideSpeed * world().time().fixedDeltaTime;
    transform().SetPosition(engine::MoveTowards(transform().position(), target, step));
  }
  if (glm::distance(transform().position(), target) > kArrivalDistance) return;
  // Taken out first, so a callback that spawns or inspects sees this flight as over.
  std::function<void()> arrival = std::move(callback);
  callback = nullptr;
  if (arrival) arrival();
  world().Destroy(object());
}

void BottlePlaceholder::FireAtPoint() {
  if (!HasDestination()) return;
  // A kinematic body is not moved by its velocity, so the body turns dynamic before the launch
  // velocity is set.
  if (rigidbody) rigidbody->SetKinematic(false);
  transform().SetLocalScale(engine::Vec3(1.0f));
  if (rigidbody) rigidbody->SetVelocity(BallisticVelocity(destination->position(), kLaunchAngle));
}

bool BottlePlaceholder::HasDestination() const { return static_cast<bool>(destination); }

engine::Vec3 BottlePlaceholder::BallisticVelocity(const engine::Vec3& target, float angleDegrees) const {
  return game::BallisticVelocity(transform().position(), target, angleDegrees, GravityLength(world()));
}

}  // namespace game
