#pragma once
// A screen rectangle in pixels, origin bottom-left like every screen position in the engine.
#include "engine/core/Math.hpp"

namespace engine {

struct UiRect {
  Vec2 min() const { return position; }
  Vec2 max() const { return position + size; }
  Vec2 center() const { return position + size * 0.5f; }
  // Half-open, so a point on a shared edge belongs to exactly one of two neighbours.
  bool Contains(Vec2 point) const {
    return point.x >= position.x && point.y >= position.y && point.x < position.x + size.x &&
           point.y < position.y + size.y;
  }

  Vec2 position{0.0f};  // bottom-left corner
  Vec2 size{0.0f};
};

}  // namespace engine
