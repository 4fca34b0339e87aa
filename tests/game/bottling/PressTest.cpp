// The press: its handle's stroke, the fruit timer, the drop-off box models and the panel.
#include <gtest/gtest.h>

#include "PlayerTestWorld.hpp"
#include "PressScene.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/WorldLabel.hpp"
#include "game/bottling/Bottle.hpp"
#include "game/bottling/PickupBox.hpp"
#include "game/bottling/Press.hpp"
#include "game/foundation/Level.hpp"

namespace {

using testing_support::PressSetup;

class PressTest : public ::testing::Test {
 protected:
  // Loads the scene, finds the press and lets it begin. The frame has zero length, so neither the
  // fruit timer nor the handle has moved when a test starts to count.
  void Load(PressSetup setup = {}) {
    t.CopyGameAssets({"audio"});
    ASSERT_TRUE(t.LoadScene("Test", testing_support::PressScene(setup)));
    press = t.Get("Press").GetComponent<game::Press>();
    ASSERT_NE(press, nullptr);
    t.Frames(1, 0.0f);  // onBegin
  }
  float HandleY() { return t.Get("Press/Handle").transform().position().y; }
  // Asks whether the effect is playing. Its object being active would say nothing, as it stays
  // switched on while the press idles.
  bool Working() { return t.Get("Press/Liquid").GetComponent<engine::ParticleSystem>()->isPlaying(); }
  bool Sounding() { return t.Get("Press").GetComponent<engine::AudioSource>()->isPlaying(); }
  bool ModelShown(int n) { return t.Get("Press/Fruits/Fruit " + std::to_string(n)).activeSelf(); }
  // An active slot counts as taken, so this fills or frees the box without making any bottles.
  void ShowSlots(bool first, bool second) {
    t.Get("Box/Slots/Slot 1").SetActive(first);
    t.Get("Box/Slots/Slot 2").SetActive(second);
  }

  testing_support::PlayerTestWorld t{"press"};
  game::Press* press = nullptr;
};

TEST_F(PressTest, WithoutFruitItIdlesAndThePanelCountsFromZero) {
  Load();
  EXPECT_TRUE(t.Get("Press/Liquid").activeSelf()) << "the liquid effect of its kind is switched on";
  t.Step(30);
  EXPECT_FLOAT_EQ(HandleY(), 1.0f);
  EXPECT_FALSE(press->isFilling);
  EXPECT_FALSE(Working());
  EXPECT_FALSE(Sounding());
  EXPECT_EQ(t.Get("Press/Panel").GetComponent<engine::WorldLabel>()->text, "0/10");
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(ModelShown(n)) << "the drop-off box starts empty";
}

TEST_F(PressTest, TheHandleGoesDownAtHalfTheSpeedItComesUpAndFillsOnlyOnTheWayDown) {
  // Ten fruits last 8 seconds at 0.8 each. The whole stroke and the start of the next take about
  // 3.8, so the press cannot run dry on the way.
  Load({.currentAmount = 10});
  press->maxAmount = 10;
  t.Step();
  EXPECT_TRUE(Working()) << "the stroke starts at the top";
  EXPECT_TRUE(Sounding());
  EXPECT_TRUE(press->isFilling);
  // The first step already moves the handle, by 0.2 * 0.02 = 0.004, down to 0.996.
  EXPECT_NEAR(HandleY(), 1.0f - 0.2f * 0.02f, 1e-6f);
  int down = 1;
  // The limit of 500 ends the loop if the handle never arrives, and the count below then fails.
  while (HandleY() > 0.5f && down < 500) {
    t.Step();
    ++down;
    ASSERT_TRUE(press->isFilling) << "every step down fills, the landing one included";
  }
  // 0.5 divided by 0.004 a step is 125, the step above included.
  EXPECT_EQ(down, 125) << "0.5 at 0.2 per second";
  EXPECT_TRUE(Working()) << "the bottom is only noticed on the next step";
  t.Step();
  EXPECT_FALSE(Working());
  EXPECT_FALSE(Sounding());
  EXPECT_FALSE(press->isFilling);
  // Starts at 1 because the step that noticed the bottom also began the way up.
  int up = 1;
  while (HandleY() < 1.0f && up < 500) {
    t.Step();
    ++up;
    ASSERT_FALSE(press->isFilling);
    ASSERT_FALSE(Working());
  }
  // At 0.008 a step, 62 steps cover 0.496, and the 63rd only has the last 0.004 to go.
  EXPECT_EQ(up, 63) << "0.5 at 0.4 per second, the last step short";
  t.Step();
  EXPECT_TRUE(Working()) << "the next stroke starts at the top";
  EXPECT_TRUE(press->isFilling);
}

TEST_F(PressTest, ResumingBetweenTheEndsCarriesOnDownWithoutTheEffectsUntilTheTop) {
  Load({.currentAmount = 5});
  // Ten steps bring the handle to 0.96, between its ends, and take 0.2 seconds, so the timer has
  // not pressed a fruit yet.
  t.Step(10);
  const float middle = HandleY();
  // Setting the count to 0 by hand makes the press idle in the middle of a stroke.
  press->currentAmount = 0;
  t.Step(5);
  EXPECT_FALSE(Working()) << "idle stops the effects";
  EXPECT_FALSE(press->isFilling);
  EXPECT_FLOAT_EQ(HandleY(), middle) << "and leaves the handle where it is";
  press->currentAmount = 5;
  t.Step();
  EXPECT_LT(HandleY(), middle) << "down, the way it was going";
  EXPECT_TRUE(press->isFilling);
  EXPECT_FALSE(Working()) << "the effects wait for the top";
}

TEST_F(PressTest, WithEverySlotTakenItIdlesAndTheTimerTakesNoFruit) {
  Load({.currentAmount = 3});
  ShowSlots(true, true);
  // Two periods of 0.8 fit into this time, so a timer that ignored the full box would leave 1
  // fruit instead of 3.
  t.game.Seconds(2.0);
  EXPECT_EQ(press->currentAmount, 3);
  EXPECT_FLOAT_EQ(HandleY(), 1.0f);
  EXPECT_FALSE(Working());
  ShowSlots(true, false);
  t.Step();
  EXPECT_TRUE(press->isFilling) << "one free slot is enough";
}

TEST_F(PressTest, ASlotHeldByABottleInFlightCountsAsTaken) {
  Load({.currentAmount = 3});
  ShowSlots(true, false);
  auto* box = t.Get("Box").GetComponent<game::PickupBox>();
  // Slot 2 stays inactive and is held by the reservation alone, as while a bottle flies towards
  // it. Without that, a second bottle could be sent to the same slot.
  box->ReserveSlot(t.Get("Box/Slots/Slot 2"));
  EXPECT_EQ(box->GetAvailableBottle(), nullptr);
  t.game.Seconds(1.0);
  EXPECT_EQ(press->currentAmount, 3);
  EXPECT_FALSE(press->isFilling);
  box->ReleaseSlot(t.Get("Box/Slots/Slot 2"));
  EXPECT_EQ(box->GetAvailableBottle(), &t.Get("Box/Slots/Slot 2"));
}

TEST_F(PressTest, TheTimerPressesOneFruitPerPeriodAndHidesTheLastShownModel) {
  Load({.currentAmount = 2});
  EXPECT_TRUE(ModelShown(1));
  EXPECT_TRUE(ModelShown(2));
  EXPECT_FALSE(ModelShown(3)) << "one model per fruit lying in the press";
  // 0.78 stops just short of the period of 0.8, and the 0.04 after it goes just past. The waits
  // that follow end at 1.62 and 2.42, again just past the second and third periods.
  t.game.Seconds(0.78);
  EXPECT_EQ(press->currentAmount, 2) << "not before the first period";
  t.game.Seconds(0.04);
  EXPECT_EQ(press->currentAmount, 1);
  EXPECT_TRUE(ModelShown(1));
  EXPECT_FALSE(ModelShown(2)) << "the last shown model goes";
  t.game.Seconds(0.8);
  EXPECT_EQ(press->currentAmount, 0);
  EXPECT_FALSE(ModelShown(1));
  t.game.Seconds(0.8);
  EXPECT_EQ(press->currentAmount, 0) << "never below 0";
}

// A fruit counts from its launch but is pressed only once it lies in the press, so no model ever
// shows for a fruit the count no longer holds.
TEST_F(PressTest, FruitInTheAirIsCountedButNotPressedUntilItArrives) {
  Load();
  // A launch raises the count and the panel at once. The model and the pressing wait for
  // ReceiveFruit, which must therefore follow each SendFruit.
  press->SendFruit();
  t.game.Seconds(2.0);
  EXPECT_EQ(press->currentAmount, 1) << "two periods pass, the fruit is still in the air";
  EXPECT_FALSE(ModelShown(1));
  EXPECT_FLOAT_EQ(HandleY(), 1.0f) << "nothing to press yet";
  EXPECT_EQ(t.Get("Press/Panel").GetComponent<engine::WorldLabel>()->text, "1/10");
  press->ReceiveFruit();
  EXPECT_TRUE(ModelShown(1));
  EXPECT_EQ(press->currentAmount, 1) << "arrivals are not counted again";
  t.game.Seconds(0.8);
  EXPECT_EQ(press->currentAmount, 0);
  EXPECT_FALSE(ModelShown(1)) << "the pressed fruit's model goes with it";
}

TEST_F(PressTest, ModelsShowTheFruitLyingInThePressAsFarAsThereAreModels) {
  Load({.currentAmount = 5});
  EXPECT_TRUE(ModelShown(1) && ModelShown(2) && ModelShown(3)) << "five fruits, three models";
  // The count goes to 6 with this launch, and the arrival leaves it there.
  press->SendFruit();
  press->ReceiveFruit();
  EXPECT_TRUE(ModelShown(1) && ModelShown(2) && ModelShown(3)) << "a sixth arrival has no model to show";
  // These 3.21 seconds hold four periods, the last ending at 3.2, so 6 fruits go down to 2. The
  // third model stays through 5, 4 and 3 and goes with the step to 2.
  t.game.Seconds(0.81 + 0.8 * 3);
  ASSERT_EQ(press->currentAmount, 2);
  EXPECT_TRUE(ModelShown(1) && ModelShown(2));
  EXPECT_FALSE(ModelShown(3)) << "models go only once fewer fruits lie there than models";
}

TEST_F(PressTest, OnceTheLevelIsCompleteTheHandleFreezesThePanelHidesAndTheTimerGoesOn) {
  Load({.currentAmount = 3});
  // Ten steps leave the handle on its way down, so that a frozen handle differs from one resting
  // at the top.
  t.Step(10);
  const float frozen = HandleY();
  const bool filling = press->isFilling;
  game::Level::singleton->isCompleted = true;
  // Together with the 0.2 seconds before, this passes the periods at 0.8, 1.6 and 2.4, which use
  // up all three fruits while the handle stands still.
  t.game.Seconds(3.0);
  EXPECT_FLOAT_EQ(HandleY(), frozen);
  EXPECT_EQ(press->isFilling, filling) << "kept as it was";
  EXPECT_FALSE(t.Get("Press/Panel").activeSelf());
  EXPECT_EQ(press->currentAmount, 0) << "one per period while a slot is free, down to 0";
}

TEST_F(PressTest, WhenTheHandlesEndsCoincideEveryWorkingStepFills) {
  // With the lower end at 1 as well, the handle is at top and bottom at once. The top has to win,
  // or the press would take itself to be on the way up and fill in none of these steps.
  Load({.currentAmount = 3, .handleLowY = 1.0f});
  for (int step = 0; step < 5; ++step) {
    t.Step();
    EXPECT_TRUE(press->isFilling) << step;
    EXPECT_TRUE(Working()) << step;
  }
}

TEST_F(PressTest, TheArrowShowsWhileLandedBottlesWaitAndThePanelCounts) {
  Load({.currentAmount = 3});
  auto* box = t.Get("Box").GetComponent<game::PickupBox>();
  t.Frames(1);
  EXPECT_FALSE(t.Get("Arrow").activeSelf());
  EXPECT_EQ(t.Get("Press/Panel").GetComponent<engine::WorldLabel>()->text, "3/10");
  engine::Object& landed = t.world().CreateObject("Landed");
  // The bottle goes straight into the box's list, without a flight or a slot, so the arrow can
  // only be following that list.
  box->bottles.emplace_back(&landed.AddComponent<game::Bottle>());
  t.Frames(1);
  EXPECT_TRUE(t.Get("Arrow").activeSelf());
  // Emptying the list is enough to hide the arrow again, though the bottle's object still exists.
  box->bottles.clear();
  t.Frames(1);
  EXPECT_FALSE(t.Get("Arrow").activeSelf());
}

}  // namespace
