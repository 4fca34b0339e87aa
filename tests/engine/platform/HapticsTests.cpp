/*
 * Checks that each light impact is counted with or without a rumble callback, and that the
 * callback runs only while it is set.
 */
#include <gtest/gtest.h>

#include "engine/platform/Haptics.hpp"

namespace engine {
namespace {

TEST(Haptics, LightImpactCountsPulsesAndDrivesTheRumbleWhenWired) {
  Haptics haptics;
  haptics.LightImpact();
  int rumbles = 0;
  haptics.SetRumble([&rumbles] { ++rumbles; });
  haptics.LightImpact();
  haptics.LightImpact();
  haptics.SetRumble(nullptr);
  haptics.LightImpact();

  EXPECT_EQ(haptics.LightImpactCount(), 4);
  EXPECT_EQ(rumbles, 2);
}

}  // namespace
}  // namespace engine
