#pragma once
// Turns and moves the avatar from the input direction on every physics step and decides its
// state: celebrating once the level is complete, running (with or without bottles), striking
// the bush it stands next to, or standing.
#include <vector>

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
  // True while the player steers, by this frame's steering sample.
  bool IsMoving() const;
  // Not while holding bottles; only at a live target bush that still has fruit.
  bool CanAttack() const;

  // Facing
  // Turns at once about the vertical axis to face the point at the avatar's own height.
  void LookAt(const engine::Vec3& position);

  // Bush areas, kept by the aggro areas the avatar stands in
  // Entering makes that bush the target.
  void EnterBushArea(Bush& bush);
  // Leaving drops only that area's bush; a target gone out of reach gives way to another in reach.
  void LeaveBushArea(const Bush& bush);

  engine::Handle<Player> player;
  float movementSpeed = 4.0f;
  EPlayerState state = EPlayerState::Idle;
  engine::Handle<Bush> targetBush;
  // One entry per aggro area stood in, the latest entered last.
  std::vector<engine::Handle<Bush>> bushesInReach;

  static void Describe(engine::TypeBuilder<PlayerController>& type);

 private:
  bool IsHoldingBottles() const;
  void Steer(const engine::Vec3& direction);
  engine::Vec3 AllowedMove(const engine::Vec3& motion) const;
  bool IsInReach(const Bush& bush) const;
  // The latest entered bush in reach that has fruit, else the latest in reach, else none.
  Bush* NextTargetInReach() const;
  // A bare target gives way to a bush in reach that has fruit.
  void RetargetWhenBare();
};

}  // namespace game
