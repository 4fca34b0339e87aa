#pragma once
// A trigger volume seen from above: where the avatar's centre has to stand for the volume to
// notice it. Reads its collider afresh on every question, so it follows a prop that moves.
#include "GroundRect.hpp"
#include "PathFinder.hpp"
#include "engine/core/Handle.hpp"
#include "engine/physics/Collider.hpp"

namespace juiceyard::bot {

class TriggerVolume {
 public:
  TriggerVolume() = default;
  explicit TriggerVolume(const engine::Collider& collider) : collider_(const_cast<engine::Collider*>(&collider)) {}

  // Gone with its collider's object.
  bool IsPresent() const { return static_cast<bool>(collider_); }
  GroundRect bounds() const;
  // Whether a ground point lies inside, at least `margin` from the edge (a negative margin
  // counts points just outside too).
  bool Contains(engine::Vec2 point, float margin) const;
  // The goal for a path that ends `margin` inside the volume.
  GoalArea AsGoal(float margin) const;

 private:
  engine::Handle<engine::Collider> collider_;
};

}  // namespace juiceyard::bot
