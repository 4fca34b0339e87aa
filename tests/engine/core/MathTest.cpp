/*
 * Pins down the results of the vector and rotation helpers: moving, normalising, comparing,
 * facing, turning by an angle and building a rotation from degrees. Results that must land on a
 * given value are compared exactly, computed ones mostly within a small tolerance. The last test
 * is the strictest and compares raw bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Math.hpp"

namespace {

using engine::Vec3;

TEST(Geometry, MoveTowardsLandsExactlyWhenNear) {
  EXPECT_EQ(engine::MoveTowards({0, 0, 0}, {0, 0, 0.5f}, 1.0f), Vec3(0, 0, 0.5f));
  // A step exactly as long as the distance also lands on the target.
  EXPECT_EQ(engine::MoveTowards({0, 0, 0}, {0, 0, 1.0f}, 1.0f), Vec3(0, 0, 1.0f));
  // (3, 4, 0) has length 5, so a step of 1 ends at (3/5, 4/5, 0).
  const Vec3 moved = engine::MoveTowards({0, 0, 0}, {3, 4, 0}, 1.0f);
  EXPECT_NEAR(moved.x, 0.6f, 1e-6f);
  EXPECT_NEAR(moved.y, 0.8f, 1e-6f);
}

TEST(Geometry, NormalizeThresholdAndEquality) {
  // A length of 0.00001 gives the zero vector and 0.00002 a unit vector, so the threshold lies
  // between them.
  EXPECT_EQ(engine::Normalized(Vec3(0.00001f, 0, 0)), Vec3(0.0f));
  EXPECT_NEAR(glm::length(engine::Normalized(Vec3(0.00002f, 0, 0))), 1.0f, 1e-5f);
  EXPECT_TRUE(engine::ApproximatelyEqual({0, 0, 0}, {0, 0, 0.000009f}));
  EXPECT_FALSE(engine::ApproximatelyEqual({0, 0, 0}, {0, 0, 0.00002f}));
}

TEST(Geometry, AxesAreLeftHanded) {
  const engine::Quat look = engine::LookRotation({1, 0, 0});
  const Vec3 forward = look * engine::kForward;
  EXPECT_NEAR(forward.x, 1.0f, 1e-6f);
  const Vec3 right = look * engine::kRight;
  EXPECT_NEAR(right.z, -1.0f, 1e-6f) << "facing +x, the right hand points to -z";
  const Vec3 yawed = engine::EulerDegrees({0, 90, 0}) * engine::kForward;
  EXPECT_NEAR(yawed.x, 1.0f, 1e-6f) << "a positive yaw turns forward towards +x";
}

TEST(Geometry, SlerpClosesFractionOfTheAngle) {
  const engine::Quat from = engine::LookRotation({0, 0, 1});
  const engine::Quat to = engine::LookRotation({1, 0, 0});
  const engine::Quat step = engine::Slerp(from, to, 0.15f);
  // The two directions are 90 degrees apart, and 0.15 of that is 13.5.
  EXPECT_NEAR(engine::Angle(from, step), 13.5f, 1e-3f);
  EXPECT_NEAR(engine::Angle(engine::RotateTowards(from, to, 30.0f), from), 30.0f, 1e-3f);
  // 120 degrees is more than the 90 there are, so the turn stops at its target instead of passing
  // it.
  EXPECT_NEAR(engine::Angle(engine::RotateTowards(from, to, 120.0f), to), 0.0f, 1e-3f);
}

// Stored rotations and replays depend on every bit of a turn, so the shortcuts for a turn about
// one axis must give exactly what composing all three turns gives.
TEST(Geometry, EulerDegreesMatchesTheFullCompositionBitForBit) {
  const auto composed = [](const Vec3& d) {
    const engine::Quat qx = glm::angleAxis(d.x * engine::kDegToRad, engine::kRight);
    const engine::Quat qy = glm::angleAxis(d.y * engine::kDegToRad, engine::kUp);
    const engine::Quat qz = glm::angleAxis(d.z * engine::kDegToRad, engine::kForward);
    // The rightmost factor acts first, so a vector is turned about forward, then right, then up.
    return glm::normalize(qy * qx * qz);
  };
  // Includes both zeros, tiny values and angles beyond a full turn, where a shortcut could differ
  // in a sign or a last bit.
  const std::vector<float> angles = {0.0f, -0.0f, 1e-30f, -1e-30f, 0.37f, -5.0f, 8.0f, 45.0f, 90.0f, -90.0f,
                                     179.9f, 180.0f, -180.0f, 270.0f, 359.0f, 400.0f, -725.5f, 1234.5f};
  for (float a : angles) {
    for (float b : angles) {
      for (const Vec3& d : {Vec3(a, 0, 0), Vec3(0, a, 0), Vec3(0, 0, a), Vec3(a, b, 0), Vec3(a, 0, b), Vec3(0, a, b),
                            Vec3(a, b, 0.5f * a)}) {
        const engine::Quat expected = composed(d);
        const engine::Quat actual = engine::EulerDegrees(d);
        // Comparing bytes tells 0.0 from -0.0, which == would treat as equal.
        EXPECT_EQ(std::memcmp(&expected, &actual, sizeof(engine::Quat)), 0)
            << "degrees (" << d.x << ", " << d.y << ", " << d.z << "): expected (" << expected.w << ", " << expected.x
            << ", " << expected.y << ", " << expected.z << "), got (" << actual.w << ", " << actual.x << ", "
            << actual.y << ", " << actual.z << ")";
      }
    }
  }
}

}  // namespace
