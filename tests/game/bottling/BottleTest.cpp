// Bottles under the press: filling one step behind, the launch into a free slot of the pickup box,
// the landing, and waiting full while the box has no room or no fruit has been pressed for it.
#include <vector>

#include <gtest/gtest.h>

#include "PlayerTestWorld.hpp"
#include "PressScene.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/bottling/BallisticVelocity.hpp"
#include "game/bottling/Bottle.hpp"
#include "game/bottling/PickupBox.hpp"
#include "game/bottling/Press.hpp"

namespace {

using engine::Vec3;
using testing_support::PressSetup;

class BottleTest : public ::testing::Test {
 protected:
  // `pressed` of the fruits lying in the press are pressed at once, as the timer would.
  void Load(PressSetup setup, int pressed = 1) {
    setup.withBottles = true;
    t.CopyGameAssets({"audio"});
    ASSERT_TRUE(t.LoadScene("Test", testing_support::PressScene(setup)));
    press = t.Get("Press").GetComponent<game::Press>();
    box = t.Get("Box").GetComponent<game::PickupBox>();
    t.Frames(1, 0.0f);  // onBegin: the first bottle stands under the press
    // Presses directly, without waiting for the timer. A bottle leaves only when a fruit has been
    // pressed for it, so a test passes one for each launch it wants right away.
    for (int n = 0; n < pressed; ++n) press->AddFruitToPress();
  }
  // Every bottle in the scene, oldest first.
  std::vector<game::Bottle*> Bottles() {
    std::vector<game::Bottle*> found;
    // The whole tree under each root is searched, because a landed bottle sits under the box's
    // slots.
    for (engine::Object* root : t.world().roots()) {
      for (game::Bottle* bottle : root->GetComponentsInChildren<game::Bottle>()) {
        if (root->activeInHierarchy()) found.push_back(bottle);
      }
    }
    return found;
  }
  float LiquidHeight(game::Bottle& bottle) { return bottle.liquid->localScale().y; }
  bool Corked(game::Bottle& bottle) { return bottle.cork->activeSelf(); }
  // Slots count from 1. An active slot object means the place is taken, an inactive one that it is
  // free unless a bottle in the air is heading for it.
  engine::Object& Slot(int n) { return t.Get("Box/Slots/Slot " + std::to_string(n)); }

  testing_support::PlayerTestWorld t{"bottle"};
  game::Press* press = nullptr;
  game::PickupBox* box = nullptr;
};

TEST_F(BottleTest, FillsOneStepBehindWhileTheHandleGoesDownThenFliesCorkedAt60Degrees) {
  Load({.currentAmount = 10});
  ASSERT_EQ(Bottles().size(), 1u);
  game::Bottle& bottle = *Bottles()[0];
  EXPECT_EQ(bottle.type, game::EFruitType::Orange);
  EXPECT_EQ(bottle.press.get(), press);
  EXPECT_EQ(bottle.transform().position(), Vec3(0, 0.2f, 0)) << "at the press's bottle spot";
  EXPECT_EQ(LiquidHeight(bottle), 0.0f) << "starts empty";
  EXPECT_FALSE(Corked(bottle));
  std::vector<float> heights;
  // A step applies the height reached so far and then adds 0.25 for the next one, so the first
  // step still shows 0 and the fifth shows 1. The check for full comes before filling, which is
  // why the launch takes a sixth step.
  for (int step = 0; step < 5; ++step) {
    t.Step();
    heights.push_back(LiquidHeight(bottle));
    EXPECT_EQ(bottle.liquid->localScale().x, 1.0f) << "x and z are 1 while filling";
  }
  EXPECT_EQ(heights, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f})) << "each applied height one step behind";
  EXPECT_FALSE(Corked(bottle)) << "full only from the next step";
  // Read before the launching step, because the launch velocity is worked out from this position
  // and the body moves afterwards.
  const Vec3 from = bottle.transform().position();
  t.Step();
  EXPECT_EQ(LiquidHeight(bottle), 1.0f) << "the step that finds it full fills no further";
  EXPECT_TRUE(Corked(bottle));
  EXPECT_EQ(bottle.destination.get(), &Slot(1));
  auto* body = bottle.rigidbody.get();
  EXPECT_FALSE(body->isKinematic);
  // Read after the physics world's step that followed the launch: one step of gravity on it.
  const Vec3 expected = game::BallisticVelocity(from, Slot(1).transform().position(), 60, 9.81f) - Vec3(0, 9.81f * 0.02f, 0);
  EXPECT_NEAR(glm::distance(body->velocity(), expected), 0.0f, 1e-3f);
  EXPECT_EQ(Bottles().size(), 2u) << "the next bottle stands under the press in the same step";
}

TEST_F(BottleTest, ALaunchedBottleLandsInItsSlotAndIsListed) {
  Load({.currentAmount = 10});
  engine::Handle<game::Bottle> bottle(Bottles()[0]);
  for (int step = 0; step < 300 && box->bottles.empty(); ++step) t.Step();
  ASSERT_EQ(box->bottles.size(), 1u) << "the arc comes down within reach of the slot";
  EXPECT_EQ(box->bottles[0].get(), bottle.get());
  EXPECT_TRUE(Slot(1).activeSelf());
  // The parent is the slots' container, not the slot object itself; the bottle is only placed at
  // the slot's position.
  EXPECT_EQ(bottle->object().parent(), &t.Get("Box/Slots"));
  EXPECT_NEAR(glm::distance(bottle->transform().position(), Slot(1).transform().position()), 0.0f, 1e-5f);
  EXPECT_TRUE(bottle->rigidbody->isKinematic);
  const Vec3 rest = bottle->transform().position();
  // Fifty steps are one second, in which a body still left to physics would have moved away from
  // its slot.
  t.Step(50);
  EXPECT_EQ(bottle->transform().position(), rest) << "a landed bottle does nothing by itself";
  EXPECT_EQ(box->GetPickupBottle(), bottle.get());
}

TEST_F(BottleTest, AnIdlePressLeavesTheFillWhereItWasAndFillingResumesFromIt) {
  Load({.currentAmount = 10}, 0);
  game::Bottle& bottle = *Bottles()[0];
  // The three steps apply 0, 0.25 and 0.5, and the next height, 0.75, is already worked out.
  // Neither may change during the pause, so the first step after it shows 0.75.
  t.Step(3);
  ASSERT_EQ(LiquidHeight(bottle), 0.5f);
  const int kept = press->currentAmount;
  press->currentAmount = 0;
  t.Step(10);
  EXPECT_EQ(LiquidHeight(bottle), 0.5f);
  press->currentAmount = kept;
  t.Step();
  EXPECT_EQ(LiquidHeight(bottle), 0.75f);
}

TEST_F(BottleTest, AFullBottleWithoutAFreeSlotWaitsUnderThePressAndFliesOnceOneIsFree) {
  Load({.currentAmount = 10});
  game::Bottle& bottle = *Bottles()[0];
  t.Step(5);
  ASSERT_EQ(LiquidHeight(bottle), 1.0f);
  // The fifth step shows the full height but only the sixth acts on it, so the slots must be taken
  // between the two.
  Slot(1).SetActive(true);  // the box fills up before the bottle is found full
  Slot(2).SetActive(true);
  t.Step(20);
  EXPECT_FALSE(Corked(bottle)) << "waits";
  EXPECT_TRUE(bottle.rigidbody->isKinematic);
  EXPECT_EQ(bottle.transform().position(), Vec3(0, 0.2f, 0));
  EXPECT_EQ(Bottles().size(), 1u) << "and no second bottle is put on top of it";
  Slot(2).SetActive(false);  // the player takes a bottle
  t.Step();
  EXPECT_TRUE(Corked(bottle));
  EXPECT_EQ(bottle.destination.get(), &Slot(2));
  EXPECT_EQ(Bottles().size(), 2u) << "the next bottle comes with the launch";
}

TEST_F(BottleTest, BottlesInTheAirHoldTheirSlotsSoTheyLandApartAndThePressWaitsForRoom) {
  // With a full height of 0 a bottle counts as full before any filling, so one launches per step
  // while there is room. Three fruits are pressed, so the third bottle is held back by the missing
  // slot and not by a missing fruit.
  Load({.currentAmount = 10, .fullHeight = 0.0f}, 3);
  t.Step();
  std::vector<game::Bottle*> bottles = Bottles();
  ASSERT_EQ(bottles.size(), 2u) << "an empty-full template launches in its first step";
  EXPECT_EQ(bottles[0]->destination.get(), &Slot(1));
  t.Step();
  bottles = Bottles();
  ASSERT_EQ(bottles.size(), 3u);
  EXPECT_EQ(bottles[1]->destination.get(), &Slot(2)) << "the slot held by the first is skipped";
  // Neither bottle has landed, yet no place is offered: the destinations of bottles in the air
  // count too.
  EXPECT_EQ(box->GetAvailableBottle(), nullptr);
  t.Step();
  EXPECT_FALSE(Corked(*bottles[2])) << "the third finds no room";
  EXPECT_FALSE(press->isFilling) << "the press counts held slots as taken";
  for (int step = 0; step < 300 && box->bottles.size() < 2; ++step) t.Step();
  ASSERT_EQ(box->bottles.size(), 2u);
  EXPECT_TRUE(Slot(1).activeSelf());
  EXPECT_TRUE(Slot(2).activeSelf());
  EXPECT_EQ(Bottles().size(), 3u);
  EXPECT_FALSE(Corked(*bottles[2]));
}

TEST_F(BottleTest, AFullBottleWaitsUnderThePressUntilAFruitIsPressedForIt) {
  Load({.currentAmount = 1}, 0);
  game::Bottle& bottle = *Bottles()[0];
  t.Step(10);
  ASSERT_EQ(LiquidHeight(bottle), 1.0f) << "filled while the fruit still lies in the press";
  EXPECT_FALSE(Corked(bottle)) << "waits for its fruit";
  EXPECT_EQ(Bottles().size(), 1u);
  // Filling and pressing are separate: the amount falls to 0 only when the timer presses, and that
  // releases the bottle that was already full.
  t.game.Seconds(0.8);  // the timer presses the fruit
  ASSERT_EQ(press->currentAmount, 0);
  EXPECT_TRUE(Corked(bottle));
  ASSERT_EQ(Bottles().size(), 2u);
  // Three more seconds would give the next bottle time to fill if the empty press went on working.
  t.game.Seconds(3.0);
  EXPECT_EQ(LiquidHeight(*Bottles()[1]), 0.0f) << "the next bottle has no fruit to fill it";
  EXPECT_FALSE(press->isFilling);
}

// The box fills up now and then and the player empties it late; the press pauses with it, and
// still every fruit comes out as one bottle and the last one is finished.
TEST_F(BottleTest, EveryFruitMakesOneBottleThoughTheFullBoxPausesThePressOnTheWay) {
  Load({.currentAmount = 5, .fullHeight = 0.6f}, 0);
  int landed = 0;
  for (int step = 0; step < 2000; ++step) {
    t.Step();
    // Waiting for a multiple of 37 leaves the box full for up to 36 steps before it is emptied, so
    // the pauses differ in length.
    if (box->bottles.size() == 2 && step % 37 == 0) {  // taken at an odd moment after filling up
      for (const auto& bottle : box->bottles) {
        // The slot is reached through the bottle, so it is freed before the bottle is destroyed.
        // The list is cleared only after the loop that walks it.
        bottle->destination->SetActive(false);
        t.world().Destroy(bottle->object());
      }
      landed += 2;
      box->bottles.clear();
    }
  }
  // Bottles are taken in pairs and the box has two slots, so five fruits end as two pairs taken
  // and one bottle left.
  EXPECT_EQ(landed + static_cast<int>(box->bottles.size()), 5);
  EXPECT_EQ(press->currentAmount, 0);
  game::Bottle& waiting = *Bottles().back();
  EXPECT_EQ(LiquidHeight(waiting), 0.0f) << "nothing is left half full";
}

}  // namespace

namespace {

// The shipped station: the press's bottles fill and come down in the pickup box's slots.
TEST(StationPrefab, BottlesOfTheShippedPressLandInItsPickupBoxInSlotOrder) {
  testing_support::PlayerTestWorld t("station-prefab");
  t.CopyGameAssets({"prefabs", "materials.json", "audio"});
  // The overrides set only the press's fruit amount and fill speed. Box and slots stay as the
  // prefab has them, since their places are what the arcs are tested against.
  ASSERT_TRUE(t.LoadScene("Test", engine::Json::parse(R"({"objects": [
    {"name": "Game", "components": [{"type": "Level", "bottleCosts": [{"type": "Orange", "amount": 5}]}]},
    {"prefab": "StationOrange", "name": "Station", "position": [-1.2, 0, 6.4],
     "overrides": {"Press": {"Press": {"currentAmount": 10, "bottleFillUpSpeed": 0.05}}}}]})")));
  t.Frames(1, 0.0f);
  auto* box = t.Get("Station/Pickup Box").GetComponent<game::PickupBox>();
  ASSERT_NE(box, nullptr);
  for (int step = 0; step < 3000 && box->bottles.size() < 2; ++step) t.Step();
  ASSERT_EQ(box->bottles.size(), 2u) << "the 60 degree arcs come within reach of their slots";
  // Landing order and slot order agree, because each launch takes the first slot that is neither
  // taken nor held.
  EXPECT_EQ(box->bottles[0]->destination.get(), &t.Get("Station/Pickup Box/Slots/Slot 1"));
  EXPECT_EQ(box->bottles[1]->destination.get(), &t.Get("Station/Pickup Box/Slots/Slot 2"));
  EXPECT_TRUE(t.Get("Station/Pickup Box/Slots/Slot 1").activeSelf());
  t.Frames(1);
  EXPECT_TRUE(t.Get("Station/Pickup Arrow").activeSelf());
}

}  // namespace
