// Anchored layout: where elements land, and that they stay anchored when the screen changes.
#include <functional>

#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {
namespace {

// Compares the four numbers one by one within a thousandth, because anchors and canvas scale go
// through float arithmetic. These are EXPECT checks, so one call can report a wrong position and a
// wrong size together. The text in what tells apart failures that share these four lines.
void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
  EXPECT_NEAR(actual.position.x, expected.position.x, 1e-3f) << what;
  EXPECT_NEAR(actual.position.y, expected.position.y, 1e-3f) << what;
  EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f) << what;
  EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f) << what;
}

// One row of the anchor table. The expected rectangle is a function of the screen size, since the
// same anchors must give a different answer on each screen.
struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  std::function<UiRect(Vec2 screen)> expected;
};

class RectTransformTest : public ::testing::Test {
 protected:
  // With constant pixel size and the scale factor left alone, one canvas unit is one pixel, so the
  // tests can write expected rectangles directly in pixels. Tests about scaling switch the mode
  // themselves.
  RectTransformTest() {
    auto& canvasComponent = canvas.AddComponent<Canvas>();
    canvasComponent.scaleMode = CanvasScaleMode::ConstantPixelSize;
  }
  // The order of these members matters: ui and canvas are both made from world, so it has to be
  // constructed before them and destroyed after them.
  World world;
  UiSystem ui{world};
  Object& canvas = world.CreateObject("Overlay");
};

TEST_F(RectTransformTest, AnchorsHoldAtEveryScreenSize) {
  // Positions count from the bottom-left corner with y upwards. The anchors mark a span of the
  // parent, sizeDelta is added to that span, and the pivot is the point that anchoredPosition
  // moves. For the top-right corner at 1080 x 1920, the pivot lands at (1070, 1910), and taking
  // off 200 x 100 gives (870, 1810), which is s.x - 210 and s.y - 110.
  const AnchorCase cases[] = {
      {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, [](Vec2 s) { return UiRect{{0, 0}, s}; }},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60},
       [](Vec2 s) { return UiRect{{20, 30}, s - Vec2(40, 60)}; }},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, [](Vec2 s) { return UiRect{{0, s.y - 120}, {s.x, 120}}; }},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}, [](Vec2) { return UiRect{{10, 20}, {200, 100}}; }},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100},
       [](Vec2 s) { return UiRect{{s.x - 210, s.y - 110}, {200, 100}}; }},
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 80},
       [](Vec2 s) { return UiRect{{s.x / 2 - 150, s.y / 2 + 60}, {300, 80}}; }},
      {"right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, [](Vec2 s) { return UiRect{{s.x / 2, 0}, {s.x / 2, s.y}}; }},
  };
  for (const AnchorCase& c : cases) {
    Object& element = world.CreateObject(c.name, &canvas);
    auto& rect = element.AddComponent<RectTransform>();
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.anchoredPosition;
    rect.sizeDelta = c.sizeDelta;
    // The same element is measured at both sizes without being touched in between, so its
    // rectangle has to follow the new screen size by itself.
    for (Vec2 screen : {Vec2(1080, 1920), Vec2(1920, 1080)}) {
      ui.SetScreenSize(screen);
      ExpectRect(rect.screenRect(), c.expected(screen), std::string(c.name) + " at " + std::to_string(int(screen.x)));
    }
  }
}

TEST_F(RectTransformTest, NestedRectsFollowTheirParents) {
  Object& box = test::MakeElement(world, "Box", canvas, {100, 200}, {400, 300});
  // A plain object between two elements passes its parent's rectangle through.
  Object& group = world.CreateObject("Group", &box);
  Object& badge = world.CreateObject("Badge", &group);
  auto& badgeRect = badge.AddComponent<RectTransform>();
  // The anchor is the box's top-right corner, (500, 500). With the pivot in the badge's own
  // top-right corner it grows down and left from there, so it starts at (450, 450).
  badgeRect.SetAnchors({1, 1}, {1, 1});
  badgeRect.pivot = {1, 1};
  badgeRect.sizeDelta = {50, 50};
  Object& inner = world.CreateObject("Inner", &badge);
  auto& innerRect = inner.AddComponent<RectTransform>();
  innerRect.Stretch();
  // A negative sizeDelta on a stretched element shrinks it. Ten units less on each axis, shared
  // evenly around the middle, leave a margin of 5 inside the 50 x 50 badge.
  innerRect.sizeDelta = {-10, -10};

  // The group has no RectTransform to ask, so its rectangle comes from the free function, which
  // needs the screen size passed in.
  ExpectRect(ScreenRectOf(group, ui.screenSize()), {{100, 200}, {400, 300}}, "group");
  ExpectRect(badgeRect.screenRect(), {{450, 450}, {50, 50}}, "badge");
  ExpectRect(innerRect.screenRect(), {{455, 455}, {40, 40}}, "inner");

  // Canvas units scale with the screen: at twice the reference every offset doubles.
  auto& canvasComponent = *canvas.GetComponent<Canvas>();
  canvasComponent.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  // Twice the reference on both axes gives a factor of 2 however width and height are weighted.
  // The inner corner goes from 455 to 910 and its side from 40 to 80.
  ui.SetScreenSize({2160, 3840});
  ExpectRect(innerRect.screenRect(), {{910, 910}, {80, 80}}, "inner at twice the reference");
}

TEST_F(RectTransformTest, ScaleModes) {
  auto& canvasComponent = *canvas.GetComponent<Canvas>();
  // In the fixture's constant mode the screen size plays no part: the result is scaleFactor
  // itself, first at its default and then at 2.
  EXPECT_FLOAT_EQ(canvasComponent.ScaleFactor({1920, 1080}), 1.0f);
  canvasComponent.scaleFactor = 2.0f;
  EXPECT_FLOAT_EQ(canvasComponent.ScaleFactor({1920, 1080}), 2.0f);

  canvasComponent.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvasComponent.referenceResolution = {1080, 1920};
  struct Case {
    Vec2 screen;
    float match, scale;
  };
  // Match 0 follows the width alone and match 1 the height alone. Halfway is a geometric blend:
  // 1920/1080 is about 1.778 and 1080/1920 is 0.5625, and the root of their product is 1. A plain
  // average would give about 1.17 and fail the last row.
  for (const Case& c : {Case{{540, 960}, 0.5f, 0.5f}, Case{{1920, 1080}, 0.0f, 1920.0f / 1080.0f},
                        Case{{1920, 1080}, 1.0f, 1080.0f / 1920.0f}, Case{{1920, 1080}, 0.5f, 1.0f}}) {
    canvasComponent.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvasComponent.ScaleFactor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST_F(RectTransformTest, AnchoredPositionForPutsThePivotOnAScreenPoint) {
  canvas.GetComponent<Canvas>()->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  // Half the reference size, so one canvas unit is half a pixel. A conversion that forgot the
  // scale would show up here.
  ui.SetScreenSize({540, 960});
  Object& knob = world.CreateObject("Knob", &canvas);
  auto& rect = knob.AddComponent<RectTransform>();
  rect.SetAnchors({0.5f, 0}, {0.5f, 0});
  rect.sizeDelta = {80, 80};
  // The point goes in as screen pixels and the result is in canvas units from the anchor. The
  // anchor sits at pixel (270, 0), so the offset is 30 / 0.5 = 60 across and 400 / 0.5 = 800 up.
  rect.anchoredPosition = rect.AnchoredPositionFor({300, 400}, ui.screenSize());
  // The pivot was left at its default, the middle of the element, which is why the centre is the
  // point to compare.
  EXPECT_NEAR(rect.screenRect().center().x, 300.0f, 1e-3f);
  EXPECT_NEAR(rect.screenRect().center().y, 400.0f, 1e-3f);
  EXPECT_NEAR(rect.screenRect().size.x, 40.0f, 1e-3f);
}

TEST_F(RectTransformTest, ElementsOutsideAnyCanvasUseTheScreen) {
  // Neither Root nor the element has a Canvas above it, so there is no scale to apply and the
  // offsets count as pixels from the corner of the screen size passed in.
  Object& loose = test::MakeElement(world, "Loose", world.CreateObject("Root"), {5, 6}, {10, 10});
  EXPECT_EQ(RootCanvasOf(loose), nullptr);
  ExpectRect(loose.GetComponent<RectTransform>()->ScreenRect({100, 100}), {{5, 6}, {10, 10}}, "loose");
}

}  // namespace
}  // namespace engine
