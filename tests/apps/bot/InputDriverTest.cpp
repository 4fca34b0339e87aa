// The bot's hands: directions become stick events that both of the game's controllers read as
// that direction, and presses become a finger's tap or a mouse click spread over two frames.
#include <gtest/gtest.h>

#include <string>

#include "GameServices.hpp"
#include "InputDriver.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "game/player/Keyboard.hpp"
#include "game/player/VariableJoystick.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using juiceyard::bot::InputDriver;

class BotInput : public ::testing::Test {
 protected:
  void SetUp() override { juiceyard::RegisterAllTypes(); }
  // The driver's stick, finger and mouse events are looked up only after this step, so a test
  // sends first, then calls Frame, then reads input.
  void Frame() { world.Advance(1.0f / 60.0f); }

  // Declared before input, which is built on it, so the world is also destroyed after it.
  engine::World world;
  engine::Input input{world};
};

void ExpectDirection(const Vec3& actual, const Vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  // Height has the tighter tolerance, because a direction on the ground must have no upward part.
  EXPECT_NEAR(actual.y, 0.0f, 1e-6f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(BotInput, ADirectionSteersBothControllersThatWay) {
  auto& keyboard = world.CreateObject("Keys").AddComponent<game::Keyboard>();
  auto& joystick = world.CreateObject("Stick").AddComponent<game::VariableJoystick>();
  InputDriver driver(input, InputDriver::Pointer::Finger);
  // A diagonal scaled to length one: {-3, 0, 3} is 4.243 long, and 3 / 4.243 is 0.7071.
  const float half = 0.70710678f;
  struct Case {
    Vec3 wanted;
    Vec3 steered;
  };
  // The zero row comes last so that it has to release a stick the rows before it left fully
  // pushed.
  const Case cases[] = {
      {{1, 0, 0}, {1, 0, 0}},          // right
      {{0, 0, -2}, {0, 0, -1}},        // back, whatever the length asked for
      {{-3, 0, 3}, {-half, 0, half}},  // forward-left
      {{0.2f, 0, 0.1f}, Vec3(0.2f, 0, 0.1f) / glm::length(Vec3(0.2f, 0, 0.1f))},
      {{0, 0, 0}, {0, 0, 0}},  // let go
  };
  for (const Case& c : cases) {
    driver.Steer(c.wanted);
    Frame();
    const std::string what = std::to_string(c.wanted.x) + ", " + std::to_string(c.wanted.z);
    // The stick's length must be 1 for every direction asked for, so {0.2, 0, 0.1}, only 0.224
    // long, still pushes it fully, and 0 once let go.
    EXPECT_NEAR(glm::length(input.gamepadStick()), glm::length(c.steered), 1e-4f) << "full deflection: " << what;
    ExpectDirection(keyboard.GetDirection(), c.steered, "keyboard build, " + what);
    ExpectDirection(joystick.GetDirection(), c.steered, "joystick build, " + what);
    EXPECT_EQ(driver.IsSteering(), c.steered != Vec3(0.0f)) << what;
  }
}

TEST_F(BotInput, ATapIsAFingerDownOneFrameAndUpTheNext) {
  InputDriver driver(input, InputDriver::Pointer::Finger);
  const Vec2 point{640, 200};
  driver.BeforeFrame();
  ASSERT_TRUE(driver.Tap(point));
  // The refused press must leave the first untouched: the position read after the frame is still
  // the first point, not {1, 1}.
  EXPECT_FALSE(driver.Tap({1, 1})) << "one press at a time";
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, point);

  // No new Tap is made here, so this call alone has to send the release, at the point of the
  // press.
  driver.BeforeFrame();
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).position, point);
  EXPECT_FALSE(driver.IsTapping());

  // An ended touch is reported for one frame, so a third frame shows none.
  driver.BeforeFrame();
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.IsMouseButtonHeld(engine::kMouseLeft)) << "a finger, not the mouse";
}

TEST_F(BotInput, OnTheDesktopATapIsAMouseClick) {
  InputDriver driver(input, InputDriver::Pointer::Mouse);
  const Vec2 point{300, 400};
  driver.BeforeFrame();
  driver.Tap(point);
  Frame();
  EXPECT_TRUE(input.WasMouseButtonPressed(engine::kMouseLeft));
  EXPECT_EQ(input.mousePosition(), point);
  // As with the finger, the button comes up on the second frame without another call to Tap.
  driver.BeforeFrame();
  Frame();
  EXPECT_TRUE(input.WasMouseButtonReleased(engine::kMouseLeft));
  EXPECT_FALSE(input.IsMouseButtonHeld(engine::kMouseLeft));
  EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
