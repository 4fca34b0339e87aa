#pragma once
// An axis-aligned box in world space, as colliders report it.
#include "engine/core/Math.hpp"

namespace engine {

struct Bounds {
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(const Vec3& point) const {
    const Vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool Intersects(const Bounds& other) const {
    const Vec3 d = glm::abs(other.center - center);
    const Vec3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
  }

  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size
};

}  // namespace engine
