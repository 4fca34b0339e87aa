#include <gtest/gtest.h>

#include "engine/core/Math.hpp"

namespace {

using engine::Vec3;

TEST(Geometry, MoveTowardsLandsExactlyWhenNear) {
  EXPECT_EQ(engine::MoveTowards({0, 0, 0}, {0, 0, 0.5f}, 1.0f), Vec3(0, 0, 0.5f));
  EXPECT_EQ(engine::MoveTowards({0, 0, 0}, {0, 0, 1.0f}, 1.0f), Vec3(0, 0, 1.0f));
  const Vec3 moved = engine::MoveTowards({0, 0, 0}, {3, 4, 0}, 1.0f);
  EXPECT_NEAR(moved.x, 0.6f, 1e-6f);
  EXPECT_NEAR(moved.y, 0.8f, 1e-6f);
}

TEST(Geometry, NormalizeThresholdAndEquality) {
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
  EXPECT_NEAR(engine::Angle(from, step), 13.5f, 1e-3f);
  EXPECT_NEAR(engine::Angle(engine::RotateTowards(from, to, 30.0f), from), 30.0f, 1e-3f);
  EXPECT_NEAR(engine::Angle(engine::RotateTowards(from, to, 120.0f), to), 0.0f, 1e-3f);
}

}  // namespace
