// Stacked HUD elements: a column runs down, a row of right-pinned children runs leftwards, and a
// stack that turns on tall screens is a row on a phone held upright and a column otherwise.
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/StackLayout.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {
namespace {

struct StackCase {
  const char* name;
  StackDirection direction;
  bool turnsOnTallScreens;
  Vec2 screen;
  Vec2 childPivot;
  Vec2 secondChildAt;  // the second child's anchoredPosition; the first is always at (0, 0)
};

TEST(StackLayoutTest, ChildrenFollowTheDirectionTheScreenShapeAsks) {
  const StackCase cases[] = {
      {"column, wide screen", StackDirection::Vertical, false, {1280, 720}, {0, 1}, {0, -70}},
      {"column, tall screen, not turning", StackDirection::Vertical, false, {720, 1280}, {0, 1}, {0, -70}},
      {"column turning, wide screen", StackDirection::Vertical, true, {1280, 720}, {1, 1}, {0, -70}},
      {"column turning, tall screen: a row", StackDirection::Vertical, true, {720, 1280}, {0, 1}, {110, 0}},
      {"right-pinned row runs leftwards", StackDirection::Vertical, true, {390, 844}, {1, 1}, {-110, 0}},
      {"row turning, tall screen: a column", StackDirection::Horizontal, true, {720, 1280}, {1, 1}, {0, -70}},
      {"square screen counts as wide", StackDirection::Vertical, true, {800, 800}, {1, 1}, {0, -70}},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    UiSystem ui{world};
    ui.SetScreenSize(c.screen);
    Object& canvas = world.CreateObject("Overlay");
    canvas.AddComponent<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
    Object& stackObject = world.CreateObject("Stack", &canvas);
    stackObject.AddComponent<RectTransform>();
    auto& stack = stackObject.AddComponent<StackLayout>();
    stack.direction = c.direction;
    stack.turnsOnTallScreens = c.turnsOnTallScreens;
    stack.spacing = 10.0f;
    RectTransform* children[2] = {};
    for (RectTransform*& child : children) {
      child = &world.CreateObject("Child", &stackObject).AddComponent<RectTransform>();
      child->pivot = c.childPivot;
      child->sizeDelta = Vec2(100.0f, 60.0f);
      child->anchoredPosition = Vec2(7.0f, 7.0f);  // stale values from the other shape
    }
    stack.Arrange();
    EXPECT_EQ(children[0]->anchoredPosition, Vec2(0.0f, 0.0f));
    EXPECT_EQ(children[1]->anchoredPosition, c.secondChildAt);
  }
}

}  // namespace
}  // namespace engine
