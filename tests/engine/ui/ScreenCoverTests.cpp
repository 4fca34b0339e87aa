// When the overlay alone makes the picture: only a plain opaque panel over the whole screen
// lets the window leave out the 3D pass under it.
#include <functional>

#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScreenCover.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {
namespace {

// Handed straight to the check on each call. With constant pixel size, the rectangles depend only
// on this size and the anchors.
constexpr Vec2 kScreen{1280.0f, 720.0f};

// A canvas whose one element is a plain green panel stretched over the screen.
struct CoveredOverlay {
  // Sets up the one state that hides the screen: anchors over the full span, no size change, and a
  // colour with alpha 1. The cases below each start from it and spoil a single thing.
  CoveredOverlay() {
    canvas.AddComponent<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
    auto& rect = backdrop.AddComponent<RectTransform>();
    rect.anchorMin = Vec2(0.0f);
    rect.anchorMax = Vec2(1.0f);
    rect.sizeDelta = Vec2(0.0f);
    panel.color = Color(0.5f, 0.8f, 0.3f, 1.0f);
  }

  // Works the answer out afresh from the current canvases, so a test can change the overlay and
  // then simply ask again.
  bool Hidden() const { return OverlayHidesScreen(ui.Canvases(), kScreen); }

  World world;
  UiSystem ui{world};
  Object& canvas = world.CreateObject("Overlay");
  Object& backdrop = world.CreateObject("Backdrop", &canvas);
  Panel& panel = backdrop.AddComponent<Panel>();
};

TEST(ScreenCoverTest, AnOpaquePanelOverTheWholeScreenHidesIt) {
  CoveredOverlay overlay;
  EXPECT_TRUE(overlay.Hidden());
  // With no canvases there is nothing to cover the scene, so an empty list must not count as
  // covered.
  EXPECT_FALSE(OverlayHidesScreen({}, kScreen)) << "no overlay";
}

TEST(ScreenCoverTest, AnythingThatLetsTheSceneShowThroughDoesNot) {
  // Each change alone must bring the 3D pass back. The sprite row uses a fully opaque pixel on
  // purpose: having a sprite is enough, whatever its alpha. The margin row narrows the panel to
  // 1278 of 1280 pixels, so even a one-pixel strip at each side counts. A turned panel leaves the
  // corners of the screen bare.
  const struct {
    const char* name;
    std::function<void(CoveredOverlay&)> change;
  } cases[] = {
      {"translucent", [](CoveredOverlay& t) { t.panel.color.a = 0.9f; }},
      {"rounded corners", [](CoveredOverlay& t) { t.panel.cornerRadius = 8.0f; }},
      {"a sprite with its own alpha", [](CoveredOverlay& t) { t.panel.sprite.asset = Sprite::FromPixels("leaf", 1, 1, {255, 255, 255, 255}); }},
      {"a margin", [](CoveredOverlay& t) { t.backdrop.GetComponent<RectTransform>()->sizeDelta = Vec2(-2.0f, 0.0f); }},
      {"the left half", [](CoveredOverlay& t) { t.backdrop.GetComponent<RectTransform>()->anchorMax.x = 0.5f; }},
      {"the panel disabled", [](CoveredOverlay& t) { t.panel.enabled = false; }},
      {"its object inactive", [](CoveredOverlay& t) { t.backdrop.SetActive(false); }},
      {"its canvas inactive", [](CoveredOverlay& t) { t.canvas.SetActive(false); }},
      {"a button, whose state tints it", [](CoveredOverlay& t) { t.backdrop.AddComponent<Button>(); }},
      {"turned", [](CoveredOverlay& t) { t.backdrop.transform().SetLocalRotation(glm::angleAxis(0.3f, Vec3(0, 0, 1))); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new overlay for each row, so that one change cannot hide the effect of the next.
    CoveredOverlay t;
    c.change(t);
    EXPECT_FALSE(t.Hidden());
  }
}

}  // namespace
}  // namespace engine
