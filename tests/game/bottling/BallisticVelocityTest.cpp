// The one launch formula shared by bottles, flying placeholders and money.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "PlayerTestWorld.hpp"
#include "game/bottling/BallisticVelocity.hpp"

namespace {

using engine::Vec3;

TEST(BallisticVelocity, MatchesTheWorkedCasesAndGivesZeroWithoutHorizontalDistance) {
  struct Case {
    const char* name;
    Vec3 from, target;
    float angle, gravity;
    Vec3 expected;
  };
  // The speed is sqrt(g * r / sin(2a)), with the distance lengthened for the height: r = 2 + 1 /
  // tan(60) = 2.577, so sqrt(25.77 / 0.866) = 5.455, split by the angle into 2.728 and 4.725. The
  // moved launcher has the same distance and height, along -z. Without horizontal distance there
  // is no direction to aim in, and the result is zero.
  const Case cases[] = {
      {"worked case", {0, 0, 0}, {2, 1, 0}, 60, 10, {2.7277f, 4.7245f, 0}},
      {"moved launcher, along -z", {1, 2, 3}, {1, 3, 1}, 60, 10, {0, 4.7245f, -2.7277f}},
      {"straight above", {0, 0, 0}, {0, 3, 0}, 70, 9.81f, {0, 0, 0}},
      {"same point", {4, 1, 4}, {4, 1, 4}, 60, 9.81f, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Vec3 v = game::BallisticVelocity(c.from, c.target, c.angle, c.gravity);
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.name;
    EXPECT_NEAR(v.z, c.expected.z, 1e-3f) << c.name;
  }
  EXPECT_NEAR(glm::length(game::BallisticVelocity({0, 0, 0}, {2, 1, 0}, 60, 10)), 5.4553f, 1e-3f);
}

TEST(BallisticVelocity, AtLaunchHeightTheIdealArcLandsOnTheTarget) {
  for (float angle : {30.0f, 60.0f, 70.0f}) {
    const Vec3 target{3, 0, 4};
    const Vec3 v = game::BallisticVelocity({0, 0, 0}, target, angle, 9.81f);
    // Up and back down to launch height takes twice v.y / g. With no height difference the range
    // is not lengthened, so the horizontal distance of 5 must come out within rounding.
    const float flight = 2.0f * v.y / 9.81f;
    const Vec3 landing{v.x * flight, 0, v.z * flight};
    EXPECT_NEAR(glm::distance(landing, target), 0.0f, 1e-3f) << angle;
    EXPECT_NEAR(std::atan2(v.y, std::hypot(v.x, v.z)) / engine::kDegToRad, angle, 1e-3f) << angle;
  }
}

TEST(BallisticVelocity, TheWorldsGravityLengthIsUsed) {
  testing_support::PlayerTestWorld t("gravity-length");
  EXPECT_NEAR(game::GravityLength(t.world()), 9.81f, 1e-5f);
  // The vector points down, but the launch formula takes a positive length.
  t.physics->SetGravity({0, -10, 0});
  EXPECT_NEAR(game::GravityLength(t.world()), 10.0f, 1e-5f);
  engine::World bare;
  EXPECT_NEAR(game::GravityLength(bare), 9.81f, 1e-5f) << "no physics world";
}

}  // namespace

namespace {

TEST(BallisticVelocity, ATargetFarBelowGetsTheArcThroughItInsteadOfNoNumber) {
  // d + h / tan(a) < 0: the lengthened range has no root.
  const engine::Vec3 from{0, 10, 0}, target{1, 0, 0};
  for (float angle : {60.0f, 70.0f}) {
    // At 60 degrees the lengthened range is 1 - 10 / 1.732 = -4.77, so the speed comes from the
    // arc through the target instead: about 1.29, which gives v.x 0.647 and a flight of 1.547
    // seconds.
    const engine::Vec3 v = game::BallisticVelocity(from, target, angle, 9.81f);
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << angle;
    EXPECT_NEAR(std::atan2(v.y, std::hypot(v.x, v.z)) / engine::kDegToRad, angle, 1e-3f) << "still at the angle";
    const float flight = 1.0f / v.x;  // time to cover the horizontal distance
    EXPECT_NEAR(from.y + v.y * flight - 0.5f * 9.81f * flight * flight, target.y, 1e-3f) << angle;
  }
}

}  // namespace
