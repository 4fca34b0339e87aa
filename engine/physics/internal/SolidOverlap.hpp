#pragma once
// Whether two solids (boxes, balls, capsules) placed in the world overlap: exact tests in closed
// form, for triggers, which need a yes or no rather than contact points. Solids that only touch
// (nothing of one strictly inside the other) do not overlap. Also the gap to a box that the
// sweeps of fast bodies advance on.
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine::internal {

struct Solid {
  enum class Kind : std::uint8_t { Box, Round };  // Round: a ball, or a capsule round a segment

  static Solid Box(const Vec3& center, const glm::mat3& axes, const Vec3& half);
  static Solid Ball(const Vec3& center, float radius);
  // `axis` runs from the centre to one cap's centre.
  static Solid Capsule(const Vec3& center, const Vec3& axis, float radius);

  Kind kind = Kind::Round;
  Vec3 center{0.0f};
  glm::mat3 axes{1.0f};  // box: its own axes in the world, as columns
  Vec3 half{0.0f};       // box: half extents
  Vec3 axis{0.0f};       // round: half its segment; zero for a ball
  float radius = 0.0f;   // round
};

bool Overlaps(const Solid& a, const Solid& b);

// How far `a` stands off a box, negative while they overlap, and the direction from the box to
// `a` it is measured along. Box to box: the widest gap along a separating axis, which is the depth
// while they overlap and never more than the distance while apart; a round solid: exact until its
// segment reaches the box.
struct Gap {
  float distance = 0.0f;
  Vec3 normal{0.0f, 1.0f, 0.0f};
};
Gap GapToBox(const Solid& a, const Solid& box);
// The radius of a ball round the solid's centre that holds all of it.
float Reach(const Solid& solid);

}  // namespace engine::internal
