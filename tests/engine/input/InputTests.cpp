/*
 * Pins down how Input turns queued device events into per-frame state. Each test queues keys,
 * buttons, touches or stick values, steps an InputWorld, and reads the state that the frame ended
 * up with. Events wait in the queue until the next step, so checks made before Step see the old
 * state. Presses and releases are edges that last one frame, while held keys, the pointer and
 * touches carry over; touch phases may be spread over further frames so that each is seen.
 */
#include <gtest/gtest.h>

#include "InputTestSupport.hpp"

namespace engine {
namespace {

using test::InputWorld;

TEST(Keys, NamesRoundTripAndUnknownNamesAreEmpty) {
  // The round trip also proves that no two keys share a name: with a shared one, the lookup could
  // return just one of them and the other would fail.
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const auto key = static_cast<Key>(i);
    ASSERT_FALSE(KeyName(key).empty());
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  EXPECT_EQ(KeyName(Key::Up), "Up");
  EXPECT_EQ(KeyName(Key::F11), "F11");
  EXPECT_EQ(KeyName(Key::Digit7), "7");
  // Lookup ignores case, so a name need not be written as KeyName gives it.
  EXPECT_EQ(KeyFromName("w"), Key::W);
  EXPECT_EQ(KeyFromName("escape"), Key::Escape);
  EXPECT_FALSE(KeyFromName("Q9").has_value());
  EXPECT_FALSE(KeyFromName("").has_value());
}

TEST(Input, ProvidesItselfAsTheWorldServiceUntilDestroyed) {
  // The world is declared outside the inner scope so that it outlives the Input, which has to
  // withdraw from it on destruction.
  World world;
  {
    Input input(world);
    EXPECT_EQ(world.Find<Input>(), &input);
  }
  EXPECT_EQ(world.Find<Input>(), nullptr);
  world.Advance(test::kFrame);  // no dangling system left behind
}

TEST(Input, QueuedEventsTakeEffectAtTheStartOfTheNextFrame) {
  InputWorld w;
  w.input.QueueKey(Key::W, true);
  EXPECT_FALSE(w.input.IsKeyHeld(Key::W));
  w.Step();
  EXPECT_TRUE(w.input.IsKeyHeld(Key::W));
}

TEST(Input, KeyEdgesHoldOnlyInTheFrameOfTheChange) {
  InputWorld w;
  w.input.QueueKey(Key::Space, true);
  w.Step();
  EXPECT_TRUE(w.input.WasKeyPressed(Key::Space));
  EXPECT_TRUE(w.input.IsKeyHeld(Key::Space));
  // Three quiet frames pass, which shows that holding needs no repeated events while the press
  // edge is dropped.
  w.Step(3);
  EXPECT_FALSE(w.input.WasKeyPressed(Key::Space));
  EXPECT_TRUE(w.input.IsKeyHeld(Key::Space));
  // A second "down" while held (a repeat) is no new press.
  w.input.QueueKey(Key::Space, true);
  w.Step();
  EXPECT_FALSE(w.input.WasKeyPressed(Key::Space));
  w.input.QueueKey(Key::Space, false);
  w.Step();
  EXPECT_TRUE(w.input.WasKeyReleased(Key::Space));
  EXPECT_FALSE(w.input.IsKeyHeld(Key::Space));
  w.Step();
  EXPECT_FALSE(w.input.WasKeyReleased(Key::Space));
}

TEST(Input, KeyPressedAndReleasedWithinOneFrameStillReportsThePress) {
  InputWorld w;
  // At the end of the frame K is up, as it was before, so comparing held states between frames
  // would miss the tap. The edges have to be noted as each event is applied.
  w.input.QueueKey(Key::K, true);
  w.input.QueueKey(Key::K, false);
  w.Step();
  EXPECT_TRUE(w.input.WasKeyPressed(Key::K));
  EXPECT_TRUE(w.input.WasKeyReleased(Key::K));
  EXPECT_FALSE(w.input.IsKeyHeld(Key::K));
  w.Step();
  EXPECT_FALSE(w.input.WasKeyPressed(Key::K));
}

TEST(Input, AClickOfSeveralFramesIsPressedInItsFirstFrameOnly) {
  InputWorld w;
  // No mouse event has arrived yet. The first one makes the mouse present, as checked further
  // down.
  EXPECT_FALSE(w.input.mousePresent());
  w.input.QueueMouseButton(kMouseLeft, true, {100.0f, 200.0f});
  std::vector<bool> pressed;
  for (int frame = 0; frame < 4; ++frame) {
    w.Step();
    pressed.push_back(w.input.WasMouseButtonPressed(kMouseLeft));
    EXPECT_TRUE(w.input.IsMouseButtonHeld(kMouseLeft));
  }
  EXPECT_EQ(pressed, (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(w.input.mousePosition(), Vec2(100.0f, 200.0f));
  EXPECT_TRUE(w.input.mousePresent());
  EXPECT_FALSE(w.input.IsMouseButtonHeld(kMouseRight));

  // Both events fall in one frame. They are applied in order, so the release position of (120,
  // 180) replaces the (110, 190) of the move.
  w.input.QueueMouseMove({110.0f, 190.0f});
  w.input.QueueMouseButton(kMouseLeft, false, {120.0f, 180.0f});
  w.Step();
  EXPECT_TRUE(w.input.WasMouseButtonReleased(kMouseLeft));
  EXPECT_FALSE(w.input.IsMouseButtonHeld(kMouseLeft));
  EXPECT_EQ(w.input.mousePosition(), Vec2(120.0f, 180.0f));
}

TEST(Input, ClickWithinOneFrameAndUnknownButtonsAreHarmless) {
  InputWorld w;
  w.input.QueueMouseButton(kMouseLeft, true, {1.0f, 2.0f});
  w.input.QueueMouseButton(kMouseLeft, false, {1.0f, 2.0f});
  // There is no button 7, yet the event still carries a pointer position, and the final check
  // expects the pointer to have gone there. Asking about a button outside the range, 7 or -1,
  // answers false.
  w.input.QueueMouseButton(7, true, {3.0f, 4.0f});
  w.Step();
  EXPECT_TRUE(w.input.WasMouseButtonPressed(kMouseLeft));
  EXPECT_FALSE(w.input.IsMouseButtonHeld(kMouseLeft));
  EXPECT_FALSE(w.input.IsMouseButtonHeld(7));
  EXPECT_FALSE(w.input.WasMouseButtonPressed(-1));
  EXPECT_EQ(w.input.mousePosition(), Vec2(3.0f, 4.0f));
}

TEST(Input, TouchGoesThroughBeganMovedStationaryEndedAndIsThenGone) {
  InputWorld w;
  w.input.QueueTouch(0, TouchPhase::Began, {540.0f, 300.0f});
  w.Step();
  ASSERT_EQ(w.input.touchCount(), 1);
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(w.input.GetTouch(0).position, Vec2(540.0f, 300.0f));
  EXPECT_EQ(w.input.GetTouch(0).deltaPosition, Vec2(0.0f));

  // Without a new event the finger stays in the list and its phase turns from Began to Stationary.
  w.Step();
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Stationary);

  // Two moves in one frame merge into one. The delta is measured from the position of the previous
  // frame, not of the previous event: (550, 320) minus (540, 300) gives (10, 20).
  w.input.QueueTouch(0, TouchPhase::Moved, {545.0f, 310.0f});
  w.input.QueueTouch(0, TouchPhase::Moved, {550.0f, 320.0f});
  w.Step();
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(w.input.GetTouch(0).deltaPosition, Vec2(10.0f, 20.0f));

  // A move that ends where it started is no movement.
  w.input.QueueTouch(0, TouchPhase::Moved, {550.0f, 320.0f});
  w.Step();
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Stationary);

  w.input.QueueTouch(0, TouchPhase::Ended, {552.0f, 320.0f});
  w.Step();
  // A lifted finger stays in the list for the frame that shows Ended, with its final position, and
  // is removed by the next step.
  ASSERT_EQ(w.input.touchCount(), 1);
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(w.input.GetTouch(0).position, Vec2(552.0f, 320.0f));

  w.Step();
  EXPECT_EQ(w.input.touchCount(), 0);
  // An index past the count gives a touch whose finger number is -1.
  EXPECT_EQ(w.input.GetTouch(0).fingerId, -1);
}

TEST(Input, TouchesKeepTheOrderTheFingersLandedIn) {
  InputWorld w;
  // Finger 4 lands before finger 2, so a list sorted by finger number would fail here.
  w.input.QueueTouch(4, TouchPhase::Began, {10.0f, 10.0f});
  w.input.QueueTouch(2, TouchPhase::Began, {20.0f, 20.0f});
  w.Step();
  ASSERT_EQ(w.input.touchCount(), 2);
  EXPECT_EQ(w.input.GetTouch(0).fingerId, 4);
  EXPECT_EQ(w.input.GetTouch(1).fingerId, 2);
  ASSERT_NE(w.input.FindTouch(2), nullptr);
  EXPECT_EQ(w.input.FindTouch(2)->position, Vec2(20.0f, 20.0f));

  // A canceled touch is shown for one frame like an ended one. Once it is gone, finger 2 moves
  // from index 1 to index 0, so code that follows a finger over frames should go by its number and
  // not by its index.
  w.input.QueueTouch(4, TouchPhase::Canceled, {10.0f, 10.0f});
  w.Step();
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Canceled);
  w.Step();
  ASSERT_EQ(w.input.touchCount(), 1);
  EXPECT_EQ(w.input.GetTouch(0).fingerId, 2);
  EXPECT_EQ(w.input.FindTouch(4), nullptr);
}

TEST(Input, ATapWithinOneFrameShowsBeganThenEnded) {
  InputWorld w;
  w.input.QueueTouch(0, TouchPhase::Began, {100.0f, 100.0f});
  // Unlike a key, a touch has one phase per frame, so the end is held back until the beginning has
  // been seen for a frame.
  w.input.QueueTouch(0, TouchPhase::Ended, {104.0f, 100.0f});
  w.Step();
  ASSERT_EQ(w.input.touchCount(), 1);
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Began);
  w.Step();
  ASSERT_EQ(w.input.touchCount(), 1);
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Ended);
  w.Step();
  EXPECT_EQ(w.input.touchCount(), 0);
}

TEST(Input, AFingerLandingAgainBeforeItsLiftShowedBeginsNextFrame) {
  InputWorld w;
  w.input.QueueTouch(0, TouchPhase::Began, {100.0f, 100.0f});
  w.Step();
  w.input.QueueTouch(0, TouchPhase::Ended, {100.0f, 100.0f});
  // The list holds one entry for finger 0, which this frame needs for showing Ended. The new
  // landing waits, and begins at its own position one step later.
  w.input.QueueTouch(0, TouchPhase::Began, {500.0f, 500.0f});
  w.Step();
  ASSERT_EQ(w.input.touchCount(), 1);
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Ended);
  w.Step();
  ASSERT_EQ(w.input.touchCount(), 1);
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(w.input.GetTouch(0).position, Vec2(500.0f, 500.0f));
}

TEST(Input, AMoveOfAnUnknownFingerBeginsItAndAnUnknownLiftIsIgnored) {
  InputWorld w;
  // Finger 3 was never down, so its lift leaves no entry. Finger 5 has no landing either, but its
  // move proves that it is on the screen, so it starts with Began.
  w.input.QueueTouch(3, TouchPhase::Ended, {1.0f, 1.0f});
  w.input.QueueTouch(5, TouchPhase::Moved, {7.0f, 8.0f});
  w.Step();
  ASSERT_EQ(w.input.touchCount(), 1);
  EXPECT_EQ(w.input.GetTouch(0).fingerId, 5);
  EXPECT_EQ(w.input.GetTouch(0).phase, TouchPhase::Began);
}

// A script can land any number of fingers and never lift them; a screen follows a handful.
TEST(Input, HeldTouchesAreBoundedAsAScreenBoundsThem) {
  InputWorld w;
  for (int finger = 0; finger < 1000; ++finger) w.input.QueueTouch(finger, TouchPhase::Began, {1.0f, 1.0f});
  w.Step();
  ASSERT_EQ(w.input.touchCount(), Input::kMaxTouches);
  // Fingers land in the order 0, 1, 2 and so on, so the last place belongs to the finger numbered
  // one below the limit.
  EXPECT_EQ(w.input.GetTouch(Input::kMaxTouches - 1).fingerId, Input::kMaxTouches - 1) << "the first fingers are kept";
  // This finger was among those turned away above. With the list full, its move does not begin it,
  // as the move of an unknown finger does when there is room.
  w.input.QueueTouch(Input::kMaxTouches, TouchPhase::Moved, {2.0f, 2.0f});
  w.Step();
  EXPECT_EQ(w.input.touchCount(), Input::kMaxTouches) << "an unseen finger's move does not make it seen";
  EXPECT_EQ(w.input.FindTouch(Input::kMaxTouches), nullptr);

  w.input.QueueTouch(0, TouchPhase::Ended, {1.0f, 1.0f});
  // The first step shows finger 0 as Ended while it still takes up its place; the second removes
  // it, and then a new finger fits.
  w.Step();
  w.Step();
  w.input.QueueTouch(999999, TouchPhase::Began, {3.0f, 3.0f});
  w.Step();
  EXPECT_EQ(w.input.touchCount(), Input::kMaxTouches) << "a lift makes room for a new finger";
  ASSERT_NE(w.input.FindTouch(999999), nullptr);
  EXPECT_EQ(w.input.FindTouch(999999)->phase, TouchPhase::Began);

  // The range ends with 999999, which is already down, so this also covers a second landing of a
  // held finger.
  for (int finger = 1000; finger < 1000000; ++finger) w.input.QueueTouch(finger, TouchPhase::Began, {1.0f, 1.0f});
  w.Step();
  EXPECT_EQ(w.input.touchCount(), Input::kMaxTouches) << "a million more in one frame change nothing";
}

TEST(Input, GamepadStickIsDeadZonedAndRescaled) {
  InputWorld w;
  w.input.SetGamepadDeadZone(0.2f);
  struct Case {
    Vec2 raw;
    Vec2 expected;
  };
  // With a dead zone of 0.2 the remaining travel is stretched to the full range: 0.6 becomes (0.6
  // - 0.2) / 0.8 = 0.5. The first case has length 0.14 and gives zero. Inputs longer than 1 are
  // cut to length 1 with their direction kept, so (1, 1) gives about 0.707 on each axis.
  const Case cases[] = {
      {{0.1f, 0.1f}, {0.0f, 0.0f}},
      {{0.6f, 0.0f}, {0.5f, 0.0f}},
      {{0.0f, -1.0f}, {0.0f, -1.0f}},
      {{3.0f, 0.0f}, {1.0f, 0.0f}},
      {{1.0f, 1.0f}, {0.70710677f, 0.70710677f}},
  };
  w.input.QueueGamepadConnected(true);
  for (const Case& c : cases) {
    w.input.QueueGamepadStick(c.raw);
    w.Step();
    EXPECT_NEAR(w.input.gamepadStick().x, c.expected.x, 1e-5f) << c.raw.x << "," << c.raw.y;
    EXPECT_NEAR(w.input.gamepadStick().y, c.expected.y, 1e-5f) << c.raw.x << "," << c.raw.y;
  }
  EXPECT_TRUE(w.input.gamepadConnected());
  // The last raw value was (1, 1) and no centring event follows, so the disconnection itself has
  // to zero the stick.
  w.input.QueueGamepadConnected(false);
  w.Step();
  EXPECT_FALSE(w.input.gamepadConnected());
  EXPECT_EQ(w.input.gamepadStick(), Vec2(0.0f));
}

TEST(Input, RumbleReachesTheControllerOnlyWhileOneIsConnected) {
  InputWorld w;
  std::vector<std::pair<float, int>> pulses;
  w.input.Rumble(0.5f, 100);  // no handler yet
  w.input.SetRumbleHandler([&](float strength, int ms) { pulses.emplace_back(strength, ms); });
  w.input.Rumble(0.5f, 100);  // nothing connected
  w.input.QueueGamepadConnected(true);
  w.Step();
  // A strength above 1 is limited to 1, while the duration is passed on unchanged. Of the four
  // calls in this test, this is the one that reaches the handler.
  w.input.Rumble(2.0f, 40);
  w.input.QueueGamepadConnected(false);
  w.Step();
  w.input.Rumble(0.5f, 100);
  ASSERT_EQ(pulses.size(), 1u);
  EXPECT_EQ(pulses[0], std::make_pair(1.0f, 40));
}

}  // namespace
}  // namespace engine
