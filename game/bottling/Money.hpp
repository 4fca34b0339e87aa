#pragma once
// A money bill thrown for every bottle that lands on the truck. It spins where it lies until the
// avatar comes within reach, is then drawn into the backpack and adds 2 dollars. Once the level is
// complete every bill is drawn in, wherever it lies; a bill still out when the scene ends is
// credited then, since its bottle was delivered.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {
class Collider;
class Rigidbody;
class World;
}  // namespace engine

namespace game {

class Money : public engine::Component {
 public:
  Money() = default;
  Money(const Money&) = default;
  ~Money() override;

  static constexpr std::int32_t kValue = 2;
  static constexpr float kLaunchAngle = 60.0f;
  static constexpr float kReachDistance = 1.0f;
  static constexpr float kDrawSpeed = 5.0f;
  static constexpr float kCollectDistance = 0.2f;
  static constexpr float kRestSpeed = 0.05f;

  // Hooks
  // Joins the list of bills BillsInScene reads, so a look costs nothing per scene object.
  void onCreate() override;
  // Spins about the vertical while it is not drawn.
  void onFrame() override;
  // Drawn to the backpack while the avatar is within reach, once caught on the avatar, or once the
  // level is complete.
  void onPhysicsStep() override;
  // Landing is what lets a bill settle; landing on the avatar catches it.
  void onContact(const engine::Contact& contact) override;
  // A bill thrown but not yet credited still pays when its scene goes.
  void onDestroyed() override;

  // Queries
  // Thrown, come to rest and not drawn in: a bill waiting for the avatar to walk up.
  bool IsLyingOnGround() const { return thrown_ && settled_ && !canMoveTowardsPlayer; }
  // Thrown to the player and not yet credited: money the level has paid that is still on its way.
  bool IsOwed() const { return thrown_ && !credited_; }
  // The bills of the running scene: thrown copies, which have no parent (the template rests
  // inactive).
  static std::vector<const Money*> BillsInScene(const engine::World& world);
  // The same into `bills`, which keeps its room for the next look.
  static void BillsInScene(const engine::World& world, std::vector<const Money*>& bills);

  // Flight
  void FireAtPoint(const engine::Vec3& position);
  engine::Vec3 BallisticVelocity(const engine::Vec3& target, float angleDegrees) const;

  engine::Handle<engine::Rigidbody> rigidbody;
  // Switched off while the bill is drawn in.
  engine::Handle<engine::Collider> collider;
  float degreesPerSecond = 15.0f;
  float amplitude = 0.5f;
  float frequency = 1.0f;

  static void Describe(engine::TypeBuilder<Money>& type);

 private:
  void SetDrawn(bool drawn);
  void SettleWhenAtRest();
  // Adds the bill's worth once; true the one time it does.
  bool Credit();

  bool canMoveTowardsPlayer = false;
  bool thrown_ = false;
  bool credited_ = false;
  bool hasLanded_ = false;
  bool settled_ = false;
  bool caught_ = false;
  // The last frame's spin: frames of one length spin by one turn, worked out once.
  bool hasSpin_ = false;
  float spinDegrees_ = 0.0f;
  engine::Quat spinTurn_{1.0f, 0.0f, 0.0f, 0.0f};
  // On the list BillsInScene reads; a copy is not, until its own onCreate.
  struct Listed {
    Listed() = default;
    Listed(const Listed&) {}
    bool value = false;
  };
  Listed listed_;
};

}  // namespace game
