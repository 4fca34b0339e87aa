#pragma once
// A real bottle of juice: it stands under its press and fills while the handle goes down, flies
// corked on an arc into a free slot of the press's pickup box when full, and waits there until the
// player takes it. A full bottle waits under the press until the press has pressed a fruit for it
// and the box has a free slot, then flies.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/foundation/Vocabulary.hpp"

namespace engine {
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

class Press;

class Bottle : public engine::Component {
 public:
  static constexpr float kLaunchAngle = 60.0f;
  static constexpr float kArrivalDistance = 0.1f;

  // Hooks
  // Starts empty and without its cork.
  void onBegin() override;
  // The liquid takes the juice colour of its kind.
  void onFrame() override;
  // Fills under the press, launches when full, lands in its slot.
  void onPhysicsStep() override;

  // Flight
  // Launches towards a free slot of the press's pickup box; false when there is none.
  bool FireAtPoint();
  engine::Vec3 BallisticVelocity(const engine::Vec3& target, float angleDegrees) const;

  engine::Handle<Press> press;
  EFruitType type = EFruitType::Empty;
  engine::Handle<engine::Transform> liquid;
  engine::Handle<engine::MeshRenderer> liquidRenderer;
  engine::Handle<engine::Rigidbody> rigidbody;
  engine::Handle<engine::Object> cork;
  engine::Handle<engine::Object> destination;

  static void Describe(engine::TypeBuilder<Bottle>& type);

 private:
  void Fill();
  void TryLand();
  void Land();

  engine::Vec3 maxScale{1.0f};
  float liquidAmount = 0.0f;
  bool canAddToBox = false;
  bool isInBox = false;
};

}  // namespace game
