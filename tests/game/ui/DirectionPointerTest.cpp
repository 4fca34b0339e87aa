// The arrow to the truck: the screen geometry, and when and where the arrow shows.
#include <cmath>

#include <gtest/gtest.h>

#include "UiTestWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/bottling/BottlePlaceholder.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/ui/PlayerDirectionPointer.hpp"
#include "game/util/Utils.hpp"

namespace {

using engine::Vec3;

struct Row {
  Vec3 projection;
  engine::Vec2 arrow;
  float degrees;
};

TEST(ArrowGeometry, TheWorkedRowsOfAPortraitPhone) {
  const Vec3 centre{540.0f, 960.0f, 0.0f};
  const Vec3 bounds = centre * 0.9f;
  for (const Row& row : {Row{{2000, 960, 5}, {1026, 960}, 0.0f}, Row{{1500, 3000, 5}, {946.59f, 1824}, 64.80f},
                         Row{{540, -400, 5}, {540, 96}, -90.0f}, Row{{100, 100, -5}, {982.05f, 1824}, 62.90f},
                         // Straight above the centre: the top side's middle, 90 degrees.
                         Row{{540, 2500, 5}, {540, 1824}, 90.0f},
                         // Left of the centre and level with it.
                         Row{{-300, 960, 5}, {54, 960}, 180.0f}}) {
    Vec3 position = row.projection;
    float angle = 0.0f;
    game::Utils::GetArrowIndicatorPositionAndAngle(position, angle, centre, bounds);
    EXPECT_NEAR(position.x, row.arrow.x, 0.01f) << row.projection.x << ", " << row.projection.y;
    EXPECT_NEAR(position.y, row.arrow.y, 0.01f) << row.projection.x << ", " << row.projection.y;
    EXPECT_EQ(position.z, 0.0f);
    EXPECT_NEAR(angle * 57.29578f, row.degrees, 0.01f) << row.projection.x << ", " << row.projection.y;
  }
}

class Pointer : public ::testing::Test {
 protected:
  void Load(Vec3 truck) {
    testing_support::UiLevelOptions options;
    options.truckPosition = truck;
    ASSERT_TRUE(w.Load(options));
  }
  // A bottle claimed in the first slot of the carry box shows the rack: bottles are carried.
  void Carry(bool carrying) {
    w.Component<game::BottlePlaceholder>("Player/CarryBox/Content/Slot 1").type =
        carrying ? game::EFruitType::Orange : game::EFruitType::Empty;
    w.Frames(1);
    ASSERT_EQ(w.Get("Player/CarryBox/Box").activeSelf(), carrying);
  }
  engine::Image& arrow() { return w.Component<engine::Image>("Overlay/Arrow"); }
  engine::Vec2 ArrowCentre() { return w.CentreOf("Overlay/Arrow"); }
  float ArrowDegrees() {
    const Vec3 x = w.Get("Overlay/Arrow").transform().rotation() * Vec3(1, 0, 0);
    return std::atan2(x.y, x.x) * 57.29578f;
  }

  testing_support::UiTestWorld w{"pointer"};
};

TEST_F(Pointer, TheScreenBorderAndBehindTheCameraCountAsNotVisible) {
  Load({0, 0, 6});
  struct Case {
    Vec3 at;
    bool visible;
  };
  for (const Case c : {Case{{640, 360, 5}, true}, Case{{0, 360, 5}, false}, Case{{1280, 360, 5}, false},
                       Case{{640, 0, 5}, false}, Case{{640, 720, 5}, false}, Case{{640, 360, -5}, false},
                       Case{{1, 1, 0.01f}, true}, Case{{640, 360, 0}, false}}) {
    EXPECT_EQ(game::Utils::IsTargetVisible(c.at), c.visible) << c.at.x << ", " << c.at.y << ", " << c.at.z;
  }
}

TEST_F(Pointer, WithNoBottleCarriedTheArrowIsHiddenWhereverTheTruckIs) {
  Load({40, 0, 0});
  Carry(false);
  EXPECT_FALSE(arrow().enabled);
}

TEST_F(Pointer, ATruckOnScreenHidesTheArrow) {
  Load({0, 0, 2});
  Carry(true);
  EXPECT_FALSE(arrow().enabled);
}

TEST_F(Pointer, ATruckOffToTheRightPutsTheArrowOnTheRightSideTurnedToIt) {
  Load({0, 0, 0});
  // Level with the screen centre, far off to the right.
  const engine::Camera& camera = *engine::Camera::Main(w.t.world());
  const Vec3 ahead = camera.transform().position() + camera.transform().forward() * 12.0f;
  w.Get("Truck").transform().SetPosition(ahead + camera.transform().right() * 60.0f - Vec3(0, 1, 0));
  Carry(true);
  ASSERT_TRUE(arrow().enabled);
  EXPECT_NEAR(ArrowCentre().x, 640.0f + 576.0f, 1.0f);
  EXPECT_NEAR(ArrowCentre().y, 360.0f, 1.0f);
  EXPECT_NEAR(ArrowDegrees(), 0.0f, 0.5f);

  // Turned to portrait: the arrow follows the new screen, not the one it was created with.
  w.SetScreenSize({720, 1280});
  w.Frames(1);
  ASSERT_TRUE(arrow().enabled);
  EXPECT_NEAR(ArrowCentre().x, 360.0f + 324.0f, 1.0f);
  EXPECT_NEAR(ArrowCentre().y, 640.0f, 1.0f);
}

TEST_F(Pointer, ATruckBehindTheCameraIsPointedAtFromTheOppositeSide) {
  Load({0, 0, 0});
  const engine::Camera& camera = *engine::Camera::Main(w.t.world());
  // Behind the camera and to its left: the arrow points down and to the left, not up.
  w.Get("Truck").transform().SetPosition(camera.transform().position() - camera.transform().forward() * 10.0f -
                                         camera.transform().right() * 3.0f - Vec3(0, 1, 0));
  Carry(true);
  ASSERT_TRUE(arrow().enabled);
  EXPECT_LT(ArrowCentre().x, 640.0f);
  EXPECT_LT(ArrowCentre().y, 360.0f);
  const float degrees = ArrowDegrees();
  EXPECT_LT(degrees, -90.0f);
  EXPECT_GT(degrees, -180.0f);
}

}  // namespace
