#pragma once
// A rectangle on the ground plane, in world x and z, as the bot sees the yard from above.
#include <algorithm>

#include "engine/core/Math.hpp"
#include "game/guide/PlaySituation.hpp"

namespace juiceyard::bot {

using game::GroundPoint;

struct GroundRect {
  engine::Vec2 min{0.0f};
  engine::Vec2 max{0.0f};

  bool Contains(engine::Vec2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
  }
  GroundRect Inflated(float by) const { return {min - engine::Vec2(by), max + engine::Vec2(by)}; }
  GroundRect United(const GroundRect& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }
  // Distance from a point to the rectangle; 0 inside.
  float DistanceTo(engine::Vec2 point) const {
    const engine::Vec2 outside = glm::max(glm::max(min - point, point - max), engine::Vec2(0.0f));
    return glm::length(outside);
  }
};

}  // namespace juiceyard::bot
