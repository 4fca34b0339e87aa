/*
 * Measures shapes from half sizes and radii. ScaledBy comes first, because WorldExtents uses the
 * sizes as they stand and expects them scaled and non-negative.
 */
#include "engine/physics/ColliderShape.hpp"

#include <algorithm>

namespace engine {

ColliderShape ColliderShape::ScaledBy(const Vec3& scale) const {
  const Vec3 s = glm::abs(scale);
  ColliderShape scaled = *this;
  switch (kind) {
    case Kind::Box:
      scaled.size = glm::abs(size) * s;
      break;
    case Kind::Sphere:
      scaled.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
      break;
    case Kind::Capsule:
      scaled.radius = std::abs(radius) * std::max(s.x, s.z);
      // The caps must fit: radius 0.5 and height 2 at scale (3, 1, 1) give radius 1.5 and height
      // max(2, 3) = 3, a ball.
      scaled.height = std::max(std::abs(height) * s.y, 2.0f * scaled.radius);
      break;
  }
  return scaled;
}

Vec3 ColliderShape::WorldExtents(const Quat& rotation) const {
  const glm::mat3 turn = glm::mat3_cast(rotation);
  switch (kind) {
    case Kind::Box: {
      const Vec3 half = size * 0.5f;
      // Absolute columns add up each edge's reach per world axis: half (1, 1, 1) turned 45 degrees
      // about y reaches about 1.41 in x and z.
      const glm::mat3 absTurn(glm::abs(turn[0]), glm::abs(turn[1]), glm::abs(turn[2]));
      return absTurn * half;
    }
    case Kind::Sphere:
      return Vec3(radius);
    case Kind::Capsule: {
      // The segment between the cap centres, turned, plus the radius all round.
      const float halfSegment = std::max(height * 0.5f - radius, 0.0f);
      return glm::abs(turn[1] * halfSegment) + Vec3(radius);
    }
  }
  return Vec3(0.0f);
}

float ColliderShape::InnerRadius() const {
  switch (kind) {
    case Kind::Box: {
      const Vec3 half = glm::abs(size) * 0.5f;
      return std::min({half.x, half.y, half.z});
    }
    case Kind::Sphere:
    case Kind::Capsule:
      return std::abs(radius);
  }
  return 0.0f;
}

}  // namespace engine
