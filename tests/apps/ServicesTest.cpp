// How the running game's services are wired together.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameServices.hpp"
#include "TempFolder.hpp"
#include "game/foundation/Profile.hpp"

namespace {

// Builds the full set of services on a temporary data folder and checks the links between them
// rather than each one alone. A haptic pulse has to travel through the input service to the rumble
// handler, and a screen size set once has to reach input, interface and screen.
TEST(Services, ALightHapticPulseRumblesAConnectedGameController) {
  juiceyard::RegisterAllTypes();
  testsupport::TempFolder folder("services");
  juiceyard::GameServices services(JY_ASSETS_DIR, folder.path / "data");
  std::vector<std::pair<float, int>> rumbles;
  services.input.SetRumbleHandler([&](float strength, int milliseconds) { rumbles.emplace_back(strength, milliseconds); });

  services.haptics.LightImpact();
  EXPECT_TRUE(rumbles.empty()) << "no controller, no rumble";
  services.input.QueueGamepadConnected(true);
  // The connection is only queued, so a frame is advanced before the second pulse.
  services.world.Advance(1.0f / 60.0f);
  services.haptics.LightImpact();
  ASSERT_EQ(rumbles.size(), 1u);
  EXPECT_GT(rumbles[0].first, 0.0f);
  EXPECT_LE(rumbles[0].first, 0.5f) << "a light pulse";
  // Both pulses count, although only the second one rumbled.
  EXPECT_EQ(services.haptics.LightImpactCount(), 2);
  game::Profile::ForgetInstance();
}

TEST(Services, EveryLayerSeesTheSameScreenSize) {
  juiceyard::RegisterAllTypes();
  testsupport::TempFolder folder("services-screen");
  juiceyard::GameServices services(JY_ASSETS_DIR, folder.path / "data");
  services.SetScreenSize({1920, 1080});
  EXPECT_EQ(services.input.screenSize(), engine::Vec2(1920, 1080));
  EXPECT_EQ(services.ui.screenSize(), engine::Vec2(1920, 1080));
  EXPECT_EQ(services.screen.size(), engine::Vec2(1920, 1080));
}

}  // namespace
