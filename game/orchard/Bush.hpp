#pragma once
// A fruit bush: its hanging fruits are the direct children of `fruits`. A strike shakes it, sheds
// leaves and drops up to four of them; the avatar only strikes while any hang.
#include "engine/core/Component.hpp"
#include "engine/core/Sequence.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace game {

class Bush : public engine::Component {
 public:
  static constexpr int kFruitsPerStrike = 4;
  static constexpr float kShakeSeconds = 0.7f;

  // Hooks
  // A bush starts without falling leaves.
  void onBegin() override;

  // Strikes
  // Called once per strike of the avatar's hit animation: shakes and drops the first fruits.
  void DropFruit();
  // The shake; every strike runs one of its own, and they do not cancel each other.
  engine::Sequence OnHit();

  // Queries
  bool HasFruits() const;

  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::Transform> fruits;
  engine::Handle<engine::ParticleSystem> leaves;

  static void Describe(engine::TypeBuilder<Bush>& type);
};

}  // namespace game
