// The exact overlap tests triggers are decided by: every pairing of box, ball and capsule, apart,
// touching (which is not overlapping), overlapping, turned and scaled. And the gap between a
// moving box or capsule and a box that fast bodies are swept by.
#include <gtest/gtest.h>

#include "engine/physics/ColliderShape.hpp"
#include "engine/physics/internal/SolidOverlap.hpp"

namespace engine::test {
namespace {

using internal::Overlaps;
using internal::Solid;

// angleAxis wants radians and a unit axis; normalising here lets callers pass a diagonal such as
// (1, 0, 1) as it is.
Quat Turn(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis)); }

// The solid a collider fills on an object at `position`, turned and scaled as the object is.
Solid Placed(const ColliderShape& shape, const Vec3& position, const Quat& rotation = IdentityRotation(),
             const Vec3& scale = Vec3(1.0f)) {
  // A Solid is built from world sizes and has no scale of its own, so the scale must go into the
  // shape first. The columns of the matrix are the object's own axes in world space.
  const ColliderShape scaled = shape.ScaledBy(scale);
  const glm::mat3 axes = glm::mat3_cast(rotation);
  switch (scaled.kind) {
    case ColliderShape::Kind::Box:
      // Solid::Box takes half extents: a size of 2 becomes 1 to either side of the centre.
      return Solid::Box(position, axes, scaled.size * 0.5f);
    case ColliderShape::Kind::Sphere:
      return Solid::Ball(position, scaled.radius);
    case ColliderShape::Kind::Capsule:
      // The third argument's neighbour is half the inner segment, laid along the object's turned y
      // axis. A shape's height includes both caps, so radius 0.5 and height 3 give 1.5 - 0.5 = 1,
      // a segment from -1 to 1.
      return Solid::Capsule(position, axes[1] * (scaled.height * 0.5f - scaled.radius), scaled.radius);
  }
  // Each of the three kinds returns above; this gives the function a result for any other value.
  return Solid{};
}

ColliderShape Box(const Vec3& size) {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.size = size;
  return shape;
}

ColliderShape Ball(float radius) {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.radius = radius;
  return shape;
}

// The height is measured from tip to tip, caps included, so it should be at least twice the radius
// for Placed to get a segment that is not reversed.
ColliderShape Capsule(float radius, float height) {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.radius = radius;
  shape.height = height;
  return shape;
}

// Pairs each shape with one fixed cube and places it just inside or just outside the limit. Exact
// touching is expected to be false, so the tests behind Overlaps must compare strictly.
TEST(SolidOverlapTest, DecidesEveryPairingOfShapes) {
  const Solid cube = Placed(Box(Vec3(2.0f)), Vec3(0.0f));  // -1..1 on every axis
  struct Case {
    const char* name;
    Solid other;
    bool overlaps;
  };
  // How the less obvious rows come out: a 2 m box turned 45 degrees reaches 1.414 along x, so from
  // 2.3 it gets to 0.886, inside the cube's face at 1, and from 2.5 only to 1.086. A ball at 1.3
  // on all axes is 0.3 * sqrt(3) = 0.52 from the corner, beyond a radius of 0.5 but within 0.6. A
  // ball scaled by (1, 3, 0.5) has radius 1.5 and reaches from 2.4 down to 0.9.
  const Case cases[] = {
      // Box and box
      {"box apart", Placed(Box(Vec3(2.0f)), Vec3(2.1f, 0.0f, 0.0f)), false},
      {"box face to face", Placed(Box(Vec3(2.0f)), Vec3(2.0f, 0.5f, 0.0f)), false},
      {"box overlapping a little", Placed(Box(Vec3(2.0f)), Vec3(1.99f, 1.5f, -1.5f)), true},
      {"box wholly inside", Placed(Box(Vec3(0.5f)), Vec3(0.2f, 0.0f, 0.0f)), true},
      {"box round it", Placed(Box(Vec3(10.0f)), Vec3(1.0f, 0.0f, 0.0f)), true},
      {"box turned, corner reaching in", Placed(Box(Vec3(2.0f)), Vec3(2.3f, 0.0f, 0.0f), Turn(45.0f, kUp)), true},
      {"box turned, corner short of it", Placed(Box(Vec3(2.0f)), Vec3(2.5f, 0.0f, 0.0f), Turn(45.0f, kUp)), false},
      {"box scaled long, reaching in", Placed(Box(Vec3(1.0f)), Vec3(2.9f, 0.0f, 0.0f), IdentityRotation(), Vec3(4.0f, 1.0f, 1.0f)), true},
      {"box scaled long, short of it", Placed(Box(Vec3(1.0f)), Vec3(3.1f, 0.0f, 0.0f), IdentityRotation(), Vec3(4.0f, 1.0f, 1.0f)), false},
      // Ball and box
      {"ball apart", Placed(Ball(0.5f), Vec3(0.0f, 1.6f, 0.0f)), false},
      {"ball touching a face", Placed(Ball(0.5f), Vec3(0.0f, 1.5f, 0.0f)), false},
      {"ball into a face", Placed(Ball(0.5f), Vec3(0.0f, 1.49f, 0.3f)), true},
      {"ball inside", Placed(Ball(0.25f), Vec3(0.5f, 0.5f, 0.5f)), true},
      {"ball off a corner, within reach of the faces' planes", Placed(Ball(0.5f), Vec3(1.3f, 1.3f, 1.3f)), false},
      {"ball onto a corner", Placed(Ball(0.6f), Vec3(1.3f, 1.3f, 1.3f)), true},
      {"ball scaled by its largest axis", Placed(Ball(0.5f), Vec3(0.0f, 2.4f, 0.0f), IdentityRotation(), Vec3(1.0f, 3.0f, 0.5f)), true},
      // Capsule and box
      {"capsule apart", Placed(Capsule(0.5f, 2.0f), Vec3(1.6f, 0.0f, 0.0f)), false},
      {"capsule touching a face", Placed(Capsule(0.5f, 2.0f), Vec3(1.5f, 0.0f, 0.0f)), false},
      {"capsule into a face", Placed(Capsule(0.5f, 2.0f), Vec3(1.45f, 0.0f, 0.0f)), true},
      {"capsule end onto the top", Placed(Capsule(0.5f, 2.0f), Vec3(0.0f, 1.9f, 0.0f)), true},
      {"capsule end above the top", Placed(Capsule(0.5f, 2.0f), Vec3(0.0f, 2.1f, 0.0f)), false},
      // The box's edges are sharp: 0.345 from a vertical edge, a radius of 0.35 reaches in.
      {"capsule by a vertical edge, within its radius",
       Placed(Capsule(0.35f, 1.6f), Vec3(1.0f + 0.345f * 0.70710678f, 0.0f, 1.0f + 0.345f * 0.70710678f)), true},
      {"capsule by a vertical edge, beyond its radius",
       Placed(Capsule(0.35f, 1.6f), Vec3(1.0f + 0.355f * 0.70710678f, 0.0f, 1.0f + 0.355f * 0.70710678f)), false},
      {"capsule skewering it, both ends outside",
       Placed(Capsule(0.1f, 10.0f), Vec3(0.0f), Turn(90.0f, kForward)), true},
      // Lying across a vertical edge, both ends far off: only its middle comes near (0.424 off).
      {"capsule across an edge, middle within its radius",
       Placed(Capsule(0.5f, 5.0f), Vec3(1.3f, 0.0f, 1.3f), Turn(90.0f, Vec3(1.0f, 0.0f, 1.0f))), true},
      {"capsule across an edge, middle beyond its radius",
       Placed(Capsule(0.4f, 5.0f), Vec3(1.3f, 0.0f, 1.3f), Turn(90.0f, Vec3(1.0f, 0.0f, 1.0f))), false},
      {"capsule scaled tall, end reaching in",
       Placed(Capsule(0.5f, 2.0f), Vec3(0.0f, 2.9f, 0.0f), IdentityRotation(), Vec3(1.0f, 2.0f, 1.0f)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Overlaps(cube, c.other), c.overlaps);
    // A mixed pair such as box and ball must not depend on which one is passed first.
    EXPECT_EQ(Overlaps(c.other, cube), c.overlaps) << "either way round";
  }
}

// Along a face normal of the first box the offset of 2.88 counts for about 2.03, while the two
// boxes together reach 2.71, so the face normals show no gap. A test that tried just those would
// report an overlap here.
TEST(SolidOverlapTest, BoxesPartedOnlyAcrossTwoEdgesAreApart) {
  // Edge on edge, crossing at right angles: only the direction across both edges parts them.
  const Solid a = Placed(Box(Vec3(2.0f)), Vec3(0.0f), Turn(45.0f, kRight));
  // Each cube turned 45 degrees has an edge sqrt(2) from its centre, so the two crossing edges
  // meet when the centres are 2.83 apart.
  const float touching = 2.0f * std::sqrt(2.0f);
  EXPECT_FALSE(Overlaps(a, Placed(Box(Vec3(2.0f)), Vec3(0.0f, 0.0f, touching + 0.05f), Turn(45.0f, kUp))));
  EXPECT_TRUE(Overlaps(a, Placed(Box(Vec3(2.0f)), Vec3(0.0f, 0.0f, touching - 0.05f), Turn(45.0f, kUp))));
  // Both boxes are turned the same way, so their edges along x are parallel and the cross product
  // of those edges is zero. Such an axis has no direction and must not be taken for one that parts
  // the boxes.
  EXPECT_TRUE(Overlaps(a, Placed(Box(Vec3(2.0f)), Vec3(0.0f, 0.0f, touching - 0.05f), Turn(45.0f, kRight))))
      << "edges parallel";
}

// Two round shapes overlap when their inner segments come closer than the sum of the radii. A ball
// counts as a single point, and the sum is 1 for all unscaled rows here.
TEST(SolidOverlapTest, DecidesRoundShapesBySegmentDistance) {
  const Solid capsule = Placed(Capsule(0.5f, 3.0f), Vec3(0.0f));  // segment y -1..1
  struct Case {
    const char* name;
    Solid other;
    bool overlaps;
  };
  // Off the end of the segment the distance runs to its tip at y = 1: a ball at (0.7, 1.8) is
  // sqrt(0.49 + 0.64) = 1.06 away and misses, one at (0.3, 1.9) is 0.95 away and hits. The capsule
  // scaled wide has radius 1, so 1.4 lies within 0.5 + 1.
  const Case cases[] = {
      {"ball apart", Placed(Ball(0.5f), Vec3(1.1f, 0.5f, 0.0f)), false},
      {"ball touching the side", Placed(Ball(0.5f), Vec3(1.0f, 0.5f, 0.0f)), false},
      {"ball into the side", Placed(Ball(0.5f), Vec3(0.99f, -0.5f, 0.0f)), true},
      {"ball over the cap, off the axis", Placed(Ball(0.5f), Vec3(0.7f, 1.8f, 0.0f)), false},
      {"ball into the cap", Placed(Ball(0.5f), Vec3(0.3f, 1.9f, 0.0f)), true},
      {"capsule alongside, touching", Placed(Capsule(0.5f, 3.0f), Vec3(0.0f, 0.0f, 1.0f)), false},
      {"capsule alongside, overlapping", Placed(Capsule(0.5f, 3.0f), Vec3(0.0f, 2.0f, 0.99f)), true},
      {"capsule crossing in front", Placed(Capsule(0.5f, 3.0f), Vec3(0.0f, 0.0f, 0.9f), Turn(90.0f, kForward)), true},
      {"capsule crossing past", Placed(Capsule(0.5f, 3.0f), Vec3(0.0f, 0.0f, 1.1f), Turn(90.0f, kForward)), false},
      {"capsule end to end", Placed(Capsule(0.5f, 3.0f), Vec3(0.0f, 2.95f, 0.0f)), true},
      {"capsule scaled wide", Placed(Capsule(0.5f, 3.0f), Vec3(1.4f, 0.0f, 0.0f), IdentityRotation(), Vec3(2.0f, 1.0f, 1.0f)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Overlaps(capsule, c.other), c.overlaps);
    EXPECT_EQ(Overlaps(c.other, capsule), c.overlaps) << "either way round";
  }
  // Ball against ball is the pairing neither table holds.
  EXPECT_FALSE(Overlaps(Placed(Ball(0.5f), Vec3(0.0f)), Placed(Ball(0.5f), Vec3(0.0f, 0.0f, 1.0f)))) << "balls touching";
  EXPECT_TRUE(Overlaps(Placed(Ball(0.5f), Vec3(0.0f)), Placed(Ball(0.5f), Vec3(0.0f, 0.0f, 0.99f))));
}

// The gap is signed: positive is the clear distance, negative the depth of sinking in. The normal
// is a unit vector along which the mover would leave the box, and it keeps that direction when the
// gap is negative.
TEST(SolidOverlapTest, MeasuresTheGapToABoxAndWhichWayItLies) {
  const Solid ground = Placed(Box(Vec3(40.0f, 1.0f, 40.0f)), Vec3(0.0f, -0.5f, 0.0f));  // top at y = 0
  const Vec3 up = kUp;
  // About 0.707. It serves both as the distance from a unit cube's centre to its edge and as the x
  // and z parts of a unit vector pointing diagonally.
  const float diagonal = std::sqrt(0.5f);
  struct Case {
    const char* name;
    Solid mover;
    float gap;
    Vec3 normal;  // from the ground to the mover
  };
  // For the flat box the half height of 0.02 comes off the centre: 0.32 leaves 0.3, and 0.01
  // leaves -0.01. The capsule off the corner stands 0.6 out along the diagonal, less its radius of
  // 0.5, which leaves 0.1.
  const Case cases[] = {
      {"box above", Placed(Box(Vec3(0.5f, 0.04f, 0.26f)), Vec3(3.0f, 0.32f, 1.0f)), 0.3f, up},
      {"box sunk in", Placed(Box(Vec3(0.5f, 0.04f, 0.26f)), Vec3(3.0f, 0.01f, 1.0f)), -0.01f, up},
      // Tilted 45 degrees about z, its lowest edge sqrt(2)/2 below its centre.
      {"box on an edge", Placed(Box(Vec3(1.0f)), Vec3(0.0f, diagonal + 0.1f, 0.0f), Turn(45.0f, kForward)), 0.1f, up},
      {"box beside it", Placed(Box(Vec3(1.0f)), Vec3(20.7f, -0.5f, 0.0f)), 0.2f, kRight},
      {"capsule above", Placed(Capsule(0.5f, 2.0f), Vec3(0.0f, 1.25f, 0.0f)), 0.25f, up},
      {"capsule lying, sunk in", Placed(Capsule(0.5f, 2.0f), Vec3(0.0f, 0.45f, 0.0f), Turn(90.0f, kRight)), -0.05f, up},
      {"capsule off a corner", Placed(Capsule(0.5f, 2.0f), Vec3(20.0f + 0.6f * diagonal, 0.0f, 20.0f + 0.6f * diagonal)),
       0.1f, Vec3(diagonal, 0.0f, diagonal)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Unlike Overlaps, the order of the arguments matters: the mover comes first and the box
    // second, and the normal points from the second to the first.
    const internal::Gap gap = internal::GapToBox(c.mover, ground);
    EXPECT_NEAR(gap.distance, c.gap, 1e-4f);
    // Comparing the vectors by distance also catches a normal that lies on the right axis but
    // points the wrong way.
    EXPECT_NEAR(glm::distance(gap.normal, c.normal), 0.0f, 1e-4f);
  }
  // Edges crossing above each other: only the axis across both edges measures the gap.
  const Solid a = Placed(Box(Vec3(2.0f)), Vec3(0.0f), Turn(45.0f, kRight));
  const internal::Gap across =
      internal::GapToBox(Placed(Box(Vec3(2.0f)), Vec3(0.0f, 0.0f, 2.0f * std::sqrt(2.0f) + 0.05f), Turn(45.0f, kUp)), a);
  EXPECT_NEAR(across.distance, 0.05f, 1e-4f);
  EXPECT_NEAR(glm::distance(across.normal, kForward), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::test
