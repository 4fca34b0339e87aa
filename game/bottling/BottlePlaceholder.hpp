#pragma once
// A bottle model of one juice kind. Standing still it is a slot of a carry box or truck crate
// (its type says whether the slot is taken); spawned as a copy it flies a bottle to a
// destination, gliding straight or on a ballistic arc, and runs its callback once on arrival.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/foundation/Vocabulary.hpp"

namespace engine {
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

class BottlePlaceholder : public engine::Component {
 public:
  static constexpr float kGlideSpeed = 5.0f;
  static constexpr float kArrivalDistance = 0.5f;
  static constexpr float kLaunchAngle = 70.0f;

  // Hooks
  // The liquid takes the juice colour of `type`; Empty keeps the last colour.
  void onFrame() override;
  // Glides when isSimpleDestination, then runs the callback and goes once within reach.
  void onPhysicsStep() override;

  // Flight
  // Hands the body to physics on an arc towards destination; set destination first.
  void FireAtPoint();
  bool HasDestination() const;
  // The launch velocity from this placeholder's position, with the physics world's gravity.
  engine::Vec3 BallisticVelocity(const engine::Vec3& target, float angleDegrees) const;

  EFruitType type = EFruitType::Empty;
  engine::Handle<engine::MeshRenderer> liquidRenderer;
  engine::Handle<engine::Rigidbody> rigidbody;
  engine::Handle<engine::Transform> destination;
  bool isSimpleDestination = false;
  // Run once on arrival; set in code by whoever launches the placeholder.
  std::function<void()> callback;

  static void Describe(engine::TypeBuilder<BottlePlaceholder>& type);
};

}  // namespace game
