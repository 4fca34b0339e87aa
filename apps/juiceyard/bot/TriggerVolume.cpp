/*
 * Tests ground points against a collider's outline from above and wraps that test as a goal for
 * the path search. Without a collider no point is inside.
 */
#include "TriggerVolume.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.hpp"

namespace juiceyard::bot {

GroundRect TriggerVolume::bounds() const {
  if (!collider_) return {};
  const engine::Bounds box = collider_->bounds();
  return {GroundPoint(box.min()), GroundPoint(box.max())};
}

bool TriggerVolume::Contains(engine::Vec2 point, float margin) const {
  if (!collider_) return false;
  const engine::Transform& frame = collider_->object().transform();
  const engine::ColliderShape shape = collider_->shape();
  const engine::Vec3 centre = frame.TransformPoint(collider_->center);
  if (shape.kind == engine::ColliderShape::Kind::Box) {
    // In the box's own frame, at the height of its centre; the margin shrinks it per axis.
    const engine::Vec3 scale = glm::max(glm::abs(frame.lossyScale()), engine::Vec3(1e-6f));
    const engine::Vec3 local = frame.InverseTransformPoint({point.x, centre.y, point.y}) - collider_->center.value();
    const engine::Vec3 half = shape.size * 0.5f;
    // The offset is in unscaled local units but the margin in world units, hence the division:
    // with scale 2, half size 1 and margin 0.2 the limit is 0.9.
    return std::abs(local.x) <= half.x - margin / scale.x && std::abs(local.z) <= half.z - margin / scale.z;
  }
  // Spheres and upright capsules are round from above.
  const float radius = shape.ScaledBy(frame.lossyScale()).radius;
  return glm::length(point - GroundPoint(centre)) <= radius - margin;
}

GoalArea TriggerVolume::AsGoal(float margin) const {
  GoalArea goal;
  // A negative margin accepts points outside the collider, and GoalArea checks the rectangle
  // first, so it has to grow as well: -0.2 widens it by 0.2.
  goal.bounds = bounds().Inflated(std::max(0.0f, -margin));
  const TriggerVolume self = *this;
  // Captures a copy, so the goal does not depend on this object's lifetime.
  goal.contains = [self, margin](engine::Vec2 point) { return self.Contains(point, margin); };
  return goal;
}

}  // namespace juiceyard::bot
