#pragma once
// A fruit on a bush. Struck, it falls; once the avatar's backpack comes within reach it flies
// there on its own, is stored and vanishes; 20 s later it hangs again where it began. So a bush is
// never used up: hanging -> loose -> waiting -> hanging. Only a loose fruit has its collider on.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Sequence.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/foundation/Vocabulary.hpp"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class Fruit : public engine::Component {
 public:
  static constexpr float kReachDistance = 2.0f;
  static constexpr float kCollectDistance = 0.2f;
  static constexpr float kRespawnSeconds = 20.0f;
  static constexpr float kGroundDrag = 20.0f;
  static constexpr float kSpeedWhileMoving = 10.0f;
  static constexpr float kSpeedWhileStanding = 2.0f;

  // Hooks
  // Remembers the bush container and the place it hangs at.
  void onBegin() override;
  // Flies towards the avatar while the backpack has room and is within reach.
  void onPhysicsStep() override;
  // Touching the ground stops it rolling.
  void onContact(const engine::Contact& contact) override;

  // Life cycle
  // Falls off the bush: loose under gravity and free to fly to the backpack.
  void Drop();
  // Reached the backpack: hidden and switched off until OnRespawn brings it back.
  void Respawn();
  engine::Sequence OnRespawn();

  // Queries
  // Units per second: faster while the player steers, so running past still gathers it.
  float GetSpeed() const;

  engine::Handle<engine::Rigidbody> rigidbody;
  engine::Handle<engine::Collider> collider;
  // The model object, hidden while the fruit waits to hang again.
  engine::Handle<engine::Object> renderer;
  EFruitType type = EFruitType::Empty;
  bool hasHitGround = false;
  bool canMoveToPlayer = false;

  static void Describe(engine::TypeBuilder<Fruit>& type);

 private:
  void SetFlying(bool flying);
  void Collect();

  engine::Handle<engine::Object> parent;
  engine::Vec3 startPosition{0.0f};
  engine::Quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool flying_ = false;
};

}  // namespace game
