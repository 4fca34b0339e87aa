#pragma once
// The level's delivery truck. Its crates fill with the bottles thrown at it, each crate showing
// with its first loaded bottle; once the level is complete it drives off towards the level's
// target with smoke and turning wheels.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/bottling/BottlePlaceholder.hpp"
#include "game/bottling/DropOffBox.hpp"

namespace game {

class Pickup : public engine::Component {
 public:
  static constexpr float kDriveSpeed = 1.0f;
  static constexpr float kWheelDegreesPerStep = 10.0f;

  // Hooks
  // Gathers the crates active under boxes, in hierarchy order.
  void onCreate() override;
  // Every crate starts hidden.
  void onBegin() override;
  // The truck's board shows while the level is open.
  void onFrame() override;
  // Departure, from the first step after the level is complete.
  void onPhysicsStep() override;

  // Crates
  void HideAll();
  // Shows the slot and the crate that holds it; nothing when no crate holds it.
  void AddBottle(BottlePlaceholder* placeholder);

  // Queries (crates in order; they fill in that order)
  BottlePlaceholder* GetEmptyBottle() const;
  bool IsFull() const;

  engine::Handle<engine::Object> smokeFx;
  engine::Handle<engine::Object> skeleton;
  std::vector<engine::Handle<engine::Object>> wheels;
  engine::Handle<engine::Object> graphicsPanel;
  engine::Handle<engine::Transform> boxes;
  // Where the off-screen arrow points while the player carries bottles.
  engine::Handle<engine::Transform> dropOffLocation;
  std::vector<engine::Handle<DropOffBox>> dropOffBoxes;

  static void Describe(engine::TypeBuilder<Pickup>& type);

 private:
  void Drive();

  // The engine sound of leaving plays once, at the first step of the drive.
  bool departed_ = false;
};

}  // namespace game
