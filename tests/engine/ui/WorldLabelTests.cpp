// Where world labels land on screen for a given projection.
#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/WorldLabel.hpp"

namespace engine {
namespace {

// A pinhole camera: focal length in pixels, principal point (400, 300), z = depth ahead.
ScreenProjection Pinhole(Vec3 cameraPosition, Quat cameraRotation, float focal = 500.0f) {
  return [=](Vec3 world) {
    // The inverse rotation turns the world offset into the camera's own axes, with +z ahead.
    // Screen y grows upward: a point 2 units up at depth 10 lands at 300 + 500 * 2 / 10 = 400.
    const Vec3 local = glm::inverse(cameraRotation) * (world - cameraPosition);
    return Vec3(400.0f + focal * local.x / local.z, 300.0f + focal * local.y / local.z, local.z);
  };
}

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
}

class WorldLabelTest : public ::testing::Test {
 protected:
  WorldLabel& MakeLabel(Vec3 position) {
    Object& object = world.CreateObject("Press Panel");
    object.transform().SetPosition(position);
    auto& label = object.AddComponent<WorldLabel>();
    label.size = {2.0f, 1.0f};
    return label;
  }

  World world;
  UiSystem ui{world};
};

TEST_F(WorldLabelTest, FacingLabelsShrinkWithDistanceWhereverTheyAre) {
  struct Case {
    const char* name;
    Vec3 cameraPosition;
    float cameraYawDegrees;
    Vec3 labelPosition;
    Vec2 center;
    float pixelsPerUnit;
  };
  // The scale is 500 / depth. Off centre: 400 + 500 * 5 / 10 = 650, still at 50 pixels per unit,
  // because a facing label's size follows its depth and not its distance from the axis. The turned
  // camera is 8 units from its label: 500 / 8 = 62.5.
  const Case cases[] = {
      {"straight ahead", {0, 0, 0}, 0.0f, {0, 0, 10}, {400, 300}, 50.0f},
      {"off centre", {0, 0, 0}, 0.0f, {5, 2, 10}, {650, 400}, 50.0f},
      {"twice as far", {0, 0, 0}, 0.0f, {0, 0, 20}, {400, 300}, 25.0f},
      // Yawed 90 degrees the camera looks along +x.
      {"turned camera", {1, 1, 1}, 90.0f, {9, 1, 1}, {400, 300}, 62.5f},
  };
  for (const Case& c : cases) {
    WorldLabel& label = MakeLabel(c.labelPosition);
    const WorldLabelPlacement placement =
        label.Place(Pinhole(c.cameraPosition, EulerDegrees({0.0f, c.cameraYawDegrees, 0.0f})));
    ASSERT_TRUE(placement.visible) << c.name;
    ExpectNear(placement.center, c.center, c.name);
    EXPECT_NEAR(placement.pixelsPerUnit, c.pixelsPerUnit, 0.05f) << c.name;
    // Corner 0 is the bottom left and corner 2 the top right. Straight ahead at 50 pixels per
    // unit, half is (50, 25), which puts them at (350, 275) and (450, 325).
    const Vec2 half = label.size * 0.5f * c.pixelsPerUnit;
    ExpectNear(placement.corners[0], c.center - half, c.name);
    ExpectNear(placement.corners[2], c.center + half, c.name);
    world.Destroy(label.object());
  }
}

// A label whose text would be smaller than minTextHeight logical pixels grows about its centre;
// the pixel ratio turns logical pixels into screen ones.
TEST_F(WorldLabelTest, ALeastTextHeightGrowsFarLabelsAboutTheirCentre) {
  struct Case {
    const char* name;
    float depth;
    float pixelRatio;
    float pixelsPerUnit;  // 500 / depth unless the text would be under 14 logical px
  };
  // Text height is fontSize times the scale. At depth 10 it is 0.4 * 50 = 20 pixels and stays; at
  // depth 40 it would be 0.4 * 12.5 = 5, so the scale rises to 14 / 0.4 = 35. With a ratio of 3
  // the same 20 pixels fall short of 42, giving 105. In the last case the depth is about 14.29 and
  // both rules give 35.
  const Case cases[] = {
      {"near: drawn at its world size", 10.0f, 1.0f, 50.0f},
      {"far: grown to the least height", 40.0f, 1.0f, 14.0f / 0.4f},
      {"a 3x phone: 14 logical px are 42 screen px", 10.0f, 3.0f, 42.0f / 0.4f},
      {"exactly at the least height", 500.0f * 0.4f / 14.0f, 1.0f, 14.0f / 0.4f},
  };
  for (const Case& c : cases) {
    // One unit off the axis, so that growing about the screen's middle or a plate corner, instead
    // of the projected centre, would shift the result.
    WorldLabel& label = MakeLabel({1, 0, c.depth});
    label.fontSize = 0.4f;
    label.minTextHeight = 14.0f;
    const WorldLabelPlacement placement = label.Place(Pinhole({0, 0, 0}, IdentityRotation()), c.pixelRatio);
    ASSERT_TRUE(placement.visible) << c.name;
    EXPECT_NEAR(placement.pixelsPerUnit, c.pixelsPerUnit, 0.05f) << c.name;
    const Vec2 centre(400.0f + 500.0f / c.depth, 300.0f);
    ExpectNear(placement.center, centre, c.name);
    ExpectNear(placement.corners[2] - placement.corners[0], label.size * c.pixelsPerUnit, c.name);
    ExpectNear((placement.corners[0] + placement.corners[2]) * 0.5f, centre, c.name);
    world.Destroy(label.object());
  }
}

TEST_F(WorldLabelTest, OffsetDepthAndVisibility) {
  WorldLabel& label = MakeLabel({0, 0, 10});
  label.offset = {0, 1, 0};
  const auto camera = Pinhole({0, 0, 0}, IdentityRotation());
  const WorldLabelPlacement placement = label.Place(camera);
  ExpectNear(placement.center, {400, 350}, "raised by its offset");
  EXPECT_NEAR(placement.depth, 10.0f, 1e-4f);

  // With the offset still set, the pinhole gives (400, 200) here, a point that looks valid. Place
  // has to reject it by its negative depth.
  label.object().transform().SetPosition({0, 0, -5});
  EXPECT_FALSE(label.Place(camera).visible) << "behind the camera";
  EXPECT_FALSE(label.Place(nullptr).visible);
}

TEST_F(WorldLabelTest, LabelsNotFacingTheCameraLieInTheirObjectsPlane) {
  WorldLabel& board = MakeLabel({0, 0, 10});
  board.faceCamera = false;
  const auto camera = Pinhole({0, 0, 0}, IdentityRotation());
  // Square to the view it matches the facing placement.
  WorldLabelPlacement square = board.Place(camera);
  ASSERT_TRUE(square.visible);
  ExpectNear(square.corners[0], {350, 275}, "square bottom-left");
  ExpectNear(square.corners[2], {450, 325}, "square top-right");

  // Turned 60 degrees about +y it looks about half as wide, and its near edge is taller.
  board.object().transform().SetRotation(EulerDegrees({0, 60, 0}));
  // The edges now sit at x -0.5 and 0.5, one about 0.87 nearer than the centre and the other as
  // much farther. They project to roughly 27 and 23 pixels from the middle, a width near 50, with
  // heights near 55 and 46.
  const WorldLabelPlacement turned = board.Place(camera);
  ASSERT_TRUE(turned.visible);
  const float width = std::abs(turned.corners[1].x - turned.corners[0].x);
  EXPECT_GT(width, 40.0f);
  EXPECT_LT(width, 60.0f);
  const float leftHeight = turned.corners[3].y - turned.corners[0].y;
  const float rightHeight = turned.corners[2].y - turned.corners[1].y;
  EXPECT_NE(std::round(leftHeight), std::round(rightHeight));
  EXPECT_LT(turned.pixelsPerUnit, square.pixelsPerUnit);
}

TEST_F(WorldLabelTest, OrthographicProjectionsKeepOneScale) {
  WorldLabel& label = MakeLabel({3, 1, 40});
  // Depth is passed on but does not divide x or y, so a label 40 units away keeps 100 pixels per
  // unit. Place must take its scale from the projected points, not from the depth reported with
  // them.
  const ScreenProjection orthographic = [](Vec3 p) { return Vec3(400 + 100 * p.x, 300 + 100 * p.y, p.z); };
  const WorldLabelPlacement placement = label.Place(orthographic);
  ExpectNear(placement.center, {700, 400}, "orthographic");
  EXPECT_NEAR(placement.pixelsPerUnit, 100.0f, 0.01f);
}

TEST_F(WorldLabelTest, SpriteAndTextShareThePlate) {
  WorldLabel& label = MakeLabel({0, 0, 10});
  label.text = "3/5";
  EXPECT_EQ(label.TextArea().size, Vec2(1.0f));
  // A one-pixel square image. Its side is the plate's height of 1, half the width of 2, so in
  // fractions of the plate the sprite takes 0.5 and the text starts there.
  label.sprite.asset = Sprite::FromPixels("bottle", 1, 1, {255, 255, 255, 255});
  EXPECT_EQ(label.SpriteArea().size, Vec2(0.5f, 1.0f)) << "a square on the left of a 2:1 plate";
  EXPECT_EQ(label.TextArea().position, Vec2(0.5f, 0.0f));
  label.text.clear();
  EXPECT_EQ(label.SpriteArea().size, Vec2(1.0f));

  const WorldLabelPlacement placement = label.Place(Pinhole({0, 0, 0}, IdentityRotation()));
  ExpectNear(placement.PointAt({0.5f, 0.5f}), placement.center, "the plate's middle");
}

TEST_F(WorldLabelTest, TheUiListsActiveLabels) {
  WorldLabel& first = MakeLabel({0, 0, 1});
  WorldLabel& second = MakeLabel({0, 0, 2});
  EXPECT_EQ(ui.Labels().size(), 2u);
  second.object().SetActive(false);
  ASSERT_EQ(ui.Labels().size(), 1u);
  EXPECT_EQ(ui.Labels()[0], &first);
  // The second label is still inactive, so removing the first leaves nothing to list. Both changes
  // count at once, with no frame run in between, and the reference to the first must not be used
  // from here on.
  world.Destroy(first.object());
  EXPECT_TRUE(ui.Labels().empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A plate 100 x 40 pixels whose top edge is at `top`, from x 500 to 600.
WorldLabelPlacement PlateWithTopAt(float top) {
  WorldLabelPlacement plate;
  plate.visible = true;
  plate.corners = {Vec2(500, top - 40), Vec2(600, top - 40), Vec2(600, top), Vec2(500, top)};
  plate.center = Vec2(550, top - 20);
  return plate;
}

struct ShieldCase {
  const char* name;
  float top;
  std::vector<UiRect> shields;
  float expectedTop;
};

TEST(WorldLabelShieldTest, APlateUnderTheHudMovesDownJustBelowItAndOnlyThen) {
  const UiRect money{{480, 600}, {200, 80}};  // y 600..680
  const UiRect readout{{520, 500}, {150, 80}};  // y 500..580, below the money
  const UiRect aside{{700, 600}, {100, 80}};    // no horizontal overlap
  // A plate is moved to 4 pixels below a shield's bottom edge. Under the money that is 600 - 4 =
  // 596; the plate then spans 556 to 596 and cuts the readout, whose bottom is 500, so it goes on
  // to 496. Testing the shields against the starting position alone would miss the second one.
  // Merely touching at 600 adds no gap.
  const ShieldCase cases[] = {
      {"clear of everything", 400, {money, readout, aside}, 400},
      {"beside a shield", 650, {aside}, 650},
      {"under one shield", 650, {money}, 596},
      {"pushed below one into the next, then below that", 650, {money, readout}, 496},
      {"touching only the bottom edge counts as clear", 600, {money}, 600},
  };
  for (const ShieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    const WorldLabelPlacement moved = WorldLabel::KeepClearOf(PlateWithTopAt(c.top), c.shields);
    EXPECT_FLOAT_EQ(moved.corners[2].y, c.expectedTop);
    EXPECT_FLOAT_EQ(moved.corners[0].y, c.expectedTop - 40);
    EXPECT_FLOAT_EQ(moved.center.y, c.expectedTop - 20);
    EXPECT_FLOAT_EQ(moved.corners[0].x, 500) << "moved down only";
  }
  WorldLabelPlacement behind = PlateWithTopAt(650);
  behind.visible = false;
  EXPECT_FLOAT_EQ(WorldLabel::KeepClearOf(behind, {money}).corners[2].y, 650) << "a plate not drawn is left alone";
}

struct EdgeCase {
  const char* name;
  Vec2 center;  // of the 100 x 40 plate
  Vec2 expectedCenter;
};

TEST(WorldLabelScreenTest, APlateCutByTheScreensEdgeMovesBackInsideUnlessItIsWhollyOff) {
  const Vec2 screen(720, 1280);
  // Half the plate is 50 x 20, so a plate fully inside has its centre in x 50 to 670 and y 20 to
  // 1260. At x -30 it spans -80 to 20 and still shows 20 pixels, so it returns to 50. At 780 it
  // spans 730 to 830, past the width of 720, and stays.
  const EdgeCase cases[] = {
      {"inside", {360, 640}, {360, 640}},
      {"over the right edge", {700, 640}, {670, 640}},
      {"over the left edge", {20, 640}, {50, 640}},
      {"over the top", {360, 1270}, {360, 1260}},
      {"over the bottom", {360, 5}, {360, 20}},
      {"over a corner", {710, 1275}, {670, 1260}},
      {"mostly off the left edge", {-30, 640}, {50, 640}},
      {"wholly off the screen: left to go with its anchor", {780, 640}, {780, 640}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The helper puts the centre at x 550 and 20 below the top, so y is set through the top and x
    // by shifting. Corners and centre are separate fields and must move together.
    WorldLabelPlacement plate = PlateWithTopAt(c.center.y + 20);
    for (Vec2& corner : plate.corners) corner.x += c.center.x - 550;
    plate.center.x = c.center.x;
    const WorldLabelPlacement moved = WorldLabel::KeepOnScreen(plate, screen);
    EXPECT_FLOAT_EQ(moved.center.x, c.expectedCenter.x);
    EXPECT_FLOAT_EQ(moved.center.y, c.expectedCenter.y);
    EXPECT_FLOAT_EQ(moved.corners[2].x - moved.corners[0].x, 100) << "moved, not resized";
    EXPECT_FLOAT_EQ(moved.corners[2].x, c.expectedCenter.x + 50);
  }
  WorldLabelPlacement behind = PlateWithTopAt(1290);
  behind.visible = false;
  EXPECT_FLOAT_EQ(WorldLabel::KeepOnScreen(behind, screen).corners[2].y, 1290) << "a plate not drawn is left alone";
}

}  // namespace
}  // namespace engine
