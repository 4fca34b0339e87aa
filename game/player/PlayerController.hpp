#pragma once
// Turns and moves the avatar from the input direction on every physics step and decides its
// state: celebrating once the level is complete, running (with or without bottles), striking
// the bush it stands next to, or standing.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/foundation/Vocabulary.hpp"

namespace game {

class Player;
class Bush;

class PlayerController : public engine::Component {
 public:
  // Each step closes this fraction of the angle between the facing and the input direction.
  static constexpr float kTurnFraction = 0.15f;

  // Hooks
  void onPhysicsStep() override;

  // Queries
  // Asks the input afresh: true while the player steers.
  bool IsMoving() const;
  // Not while holding bottles; only at a live target bush that still has fruit.
  bool CanAttack() const;

  // Facing
  // Turns at once about the vertical axis to face the point at the avatar's own height.
  void LookAt(const engine::Vec3& position);

  engine::Handle<Player> player;
  float movementSpeed = 4.0f;
  EPlayerState state = EPlayerState::Idle;
  engine::Handle<Bush> targetBush;

  static void Describe(engine::TypeBuilder<PlayerController>& type);

 private:
  bool IsHoldingBottles() const;
  void Steer(const engine::Vec3& direction);
  engine::Vec3 AllowedMove(const engine::Vec3& motion) const;
};

}  // namespace game
