// The interaction pass: fruit unloaded into presses, bottles taken from pickup boxes and thrown
// onto the truck, and what each landing pays.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayLoopScene.hpp"
#include "PlayerTestWorld.hpp"
#include "engine/input/InputTypes.hpp"
#include "game/bottling/Bottle.hpp"
#include "game/bottling/BottlePlaceholder.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/bottling/DropOffArea.hpp"
#include "game/bottling/Money.hpp"
#include "game/bottling/Pickup.hpp"
#include "game/bottling/PickupBox.hpp"
#include "game/bottling/Press.hpp"
#include "game/foundation/BuildManager.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/Profile.hpp"
#include "game/guide/SituationReader.hpp"
#include "game/orchard/FruitPlaceholder.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/player/PlayerInteraction.hpp"

namespace {

using game::EFruitType;
using testing_support::PlayLoop;
using testing_support::PlayerTestWorld;

// A press without a pickup box: it never presses, so what the avatar unloads stays counted.
engine::Json PressAt(const std::string& name, double z, const std::string& kind, int maxAmount, int current = 0) {
  // The template leaves empty whatever depends on the arguments, and the lines below fill it in.
  // The object references are scene paths built from `name`, so two presses in one scene need
  // different names.
  engine::Json press = engine::Json::parse(R"({"name": "", "position": [0, 0, 0], "components": [
    {"type": "Press", "maxAmount": 0, "currentAmount": 0, "dropBoxDestination": ""}],
    "children": [{"name": "Mouth", "position": [0, 1.5, 0]},
                 {"name": "Box", "children": [{"name": "Fruit 1"}, {"name": "Fruit 2"}, {"name": "Fruit 3"}]}]})");
  press["name"] = name;
  press["position"][2] = z;
  engine::Json& component = press["components"][0];
  component["maxAmount"] = maxAmount;
  component["currentAmount"] = current;
  component["dropBoxDestination"] = name + "/Mouth#Transform";
  // The field name is made from `kind`: "orange" gives orangeDropOffBox and "apple" gives
  // appleDropOffBox. The type below becomes Apple for anything but "orange", so a third kind would
  // get mismatched fields.
  component[kind + "DropOffBox"] = name + "/Box#Transform";
  component["fields"] = {{"type", kind == "orange" ? "Orange" : "Apple"}};
  return press;
}

// A pickup box whose first `bottles` slots hold landed bottles of `kind`.
engine::Json PickupBoxWith(int slots, int bottles, const std::string& kind) {
  // The bottles become children of the box itself, beside Slots and not inside it, because
  // PlayLoopTest::Box looks for them among the direct children.
  engine::Json box = engine::Json::parse(R"({"name": "Pickup Box", "position": [-2, 0.5, 1],
    "components": [{"type": "PickupBox", "content": "Pickup Box/Slots#Transform"}],
    "children": [{"name": "Slots", "children": []}]})");
  for (int n = 1; n <= slots; ++n) {
    // With 6 slots and 2 bottles, slots 1 and 2 are active and 3 to 6 are not. The product n * 3
    // is an integer and is divided by 10.0 last, which puts slot 1 at x = 0.3 and slot 2 at x =
    // 0.6.
    box["children"][0]["children"].push_back(
        {{"name", "Slot " + std::to_string(n)}, {"active", n <= bottles}, {"position", {n * 3 / 10.0, 0, 0}}});
  }
  // Each bottle names the slot with its own number as destination and sits at the same offset.
  // `bottles` must therefore not exceed `slots`, or a destination path would lead to no object.
  for (int n = 1; n <= bottles; ++n) {
    const engine::Json bottle = {{"type", "Bottle"},
                                 {"destination", "Pickup Box/Slots/Slot " + std::to_string(n)},
                                 {"fields", {{"type", kind}}}};
    box["children"].push_back({{"name", "Bottle " + std::to_string(n)},
                               {"position", {n * 3 / 10.0, 0, 0}},
                               {"components", engine::Json::array({bottle})}});
  }
  return box;
}

// Looks at root objects only. That is what separates things in flight from things at rest: a
// thrown bottle is a root with a BottlePlaceholder, while the placeholders of the truck and the
// carry box sit deeper in the tree and are not counted.
template <class T>
std::vector<T*> RootsWith(engine::World& world) {
  std::vector<T*> found;
  for (engine::Object* root : world.roots()) {
    if (T* component = root->GetComponent<T>()) found.push_back(component);
  }
  return found;
}

class PlayLoopTest : public ::testing::Test {
 protected:
  // Has to run first in each test, since the other helpers use the pointers it fills in. The
  // closing frame has zero length, so the components begin without any game time passing.
  void Load(PlayLoop loop = {}) {
    game::BuildManager::targetPlatform = game::EPlatformType::MacOS;
    t.CopyGameAssets({"audio"});
    ASSERT_TRUE(t.LoadScene("Test", testing_support::PlayLoopScene(loop)));
    player = game::Player::singleton.get();
    ASSERT_NE(player, nullptr);
    interaction = player->interaction.get();
    backpack = player->backpack.get();
    carry = player->carryBox.get();
    ASSERT_TRUE(interaction && backpack && carry);
    t.Frames(1, 0.0f);  // onBegin and the first (empty) pass
  }
  // Puts the press on the interaction's list directly, so a test does not depend on where the
  // avatar stands. Until this is called the press is in the scene but receives nothing in these
  // tests.
  game::Press& PressNamed(const std::string& name) {
    auto& press = *t.Get(name).GetComponent<game::Press>();
    game::PlayerInteraction::Register(interaction->presses, press);
    return press;
  }
  // Fills the box's list in child order, so Bottle 1 comes first and is the first to be taken.
  // Call it once per test: a second call would append the same bottles again.
  game::PickupBox& Box() {
    auto& box = *t.Get("Pickup Box").GetComponent<game::PickupBox>();
    for (engine::Object* child : t.Get("Pickup Box").children()) {
      if (auto* bottle = child->GetComponent<game::Bottle>()) box.bottles.emplace_back(bottle);
    }
    game::PlayerInteraction::Register(interaction->pickupBoxes, box);
    return box;
  }
  // Each area is a separate entry on the interaction's list and throws its own bottle per pass, so
  // `areas` sets the throws per pass. The areas stay registered for the rest of the test, and
  // another call adds to them.
  void StandAtTheTruck(int areas = 1) {
    for (int n = 0; n < areas; ++n) {
      engine::Object& area = t.world().CreateObject("Area " + std::to_string(n));
      game::PlayerInteraction::Register(interaction->dropOffAreas, area.AddComponent<game::DropOffArea>());
    }
  }
  // Carried bottles, already landed in the carry box.
  void Carry(std::initializer_list<EFruitType> kinds) {
    for (EFruitType kind : kinds) {
      // Follows the same order as a real pick-up: setting the type claims the free slot, and
      // AddBottle then completes the landing. Without the claim, the next GetEmptyBottle could
      // return the same slot.
      game::BottlePlaceholder* slot = carry->GetEmptyBottle();
      ASSERT_NE(slot, nullptr);
      slot->type = kind;
      carry->AddBottle(slot);
    }
  }
  // Crates and slots are numbered from 1, as in the scene's object names.
  game::BottlePlaceholder& TruckSlot(int crate, int slot) {
    return *t.Get("Truck/Skeleton/Crates/Crate " + std::to_string(crate) + "/Slots/Slot " + std::to_string(slot))
                .GetComponent<game::BottlePlaceholder>();
  }
  int CarriedCount() {
    int count = 0;
    // Counts claimed slots, so a bottle still on its way into the carry box is included.
    for (const auto& slot : carry->placeholders) count += slot->type != EFruitType::Empty ? 1 : 0;
    return count;
  }
  // One frame of a tenth of a second: exactly one interaction pass.
  void Passes(int count) {
    // The frame is as long as the interaction interval, which makes the number of frames the
    // number of passes. Tests that need finer timing use t.Step, whose frames last 0.02 s.
    for (int n = 0; n < count; ++n) t.game.Frames(1, game::PlayerInteraction::interactionInterval);
  }
  int Haptics() { return t.game.haptics.LightImpactCount(); }
  // Returns a reference to the shared profile's value, so copy it into an int before comparing: a
  // kept reference would change along with the balance.
  std::int32_t& Dollars() { return game::Profile::instance().dollars; }
  void SteerFor(float seconds) {
    t.input->QueueKey(engine::Key::W, true);
    // Adding 0.5 rounds to the nearest whole step. 0.6 s gives 30 steps even if the float division
    // comes out slightly below 30, where plain truncation would give 29.
    t.Step(static_cast<int>(seconds / 0.02f + 0.5f));
    // The release is only queued here and takes effect in the next frame the test runs. The avatar
    // is thus still steering in the last frame of this call.
    t.input->QueueKey(engine::Key::W, false);
  }

  PlayerTestWorld t{"play-loop"};
  // Borrowed from the loaded scene, which owns the components. They are null until Load has run.
  game::Player* player = nullptr;
  game::PlayerInteraction* interaction = nullptr;
  game::PlayerBackpack* backpack = nullptr;
  game::CarryBox* carry = nullptr;
};

// ---- Press unloading ------------------------------------------------------------------------

TEST_F(PlayLoopTest, StandingAtAPressOneFruitOfItsKindLeavesPerPassAndArrivesInTheDropOffBox) {
  Load({.extraObjects = {PressAt("Press", 3, "orange", 10)}});
  for (EFruitType kind : {EFruitType::Orange, EFruitType::Apple, EFruitType::Orange, EFruitType::Apple, EFruitType::Orange}) {
    backpack->Add(kind);
  }
  game::Press& press = PressNamed("Press");
  std::vector<double> launches;
  // Fifty steps of 0.02 s make one second, time for about ten passes, so the three launches are
  // limited by the oranges and not by the time. A launch is recognised by the orange count falling
  // within a step.
  for (int step = 0; step < 50; ++step) {
    const int before = backpack->GetFruitCountByType(EFruitType::Orange);
    t.Step();
    if (backpack->GetFruitCountByType(EFruitType::Orange) < before) launches.push_back(t.world().time().time);
  }
  ASSERT_EQ(launches.size(), 3u);
  for (std::size_t i = 1; i < launches.size(); ++i) {
    // The lower bound allows for rounding in the summed frame times. The upper bound allows one
    // extra frame: if the interval is just missed at 0.10 s, the launch comes at 0.12 s, still
    // inside 0.121 s.
    EXPECT_GE(launches[i] - launches[i - 1], 0.1 - 1e-4) << "at least a tenth of a second apart";
    EXPECT_LE(launches[i] - launches[i - 1], 0.1 + 0.021) << "and on the next frame that allows it";
  }
  EXPECT_EQ(backpack->GetFruitCountByType(EFruitType::Apple), 2) << "not of the press's kind";
  EXPECT_EQ(press.currentAmount, 3);

  const int hapticsBefore = Haptics();
  t.Step(150);  // a 3 units per second flight of about 2 units
  EXPECT_TRUE(RootsWith<game::FruitPlaceholder>(t.world()).empty()) << "every flying fruit arrived and went";
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(t.Get("Press/Box/Fruit " + std::to_string(n)).activeSelf()) << n;
  EXPECT_EQ(Haptics() - hapticsBefore, 3);
  EXPECT_EQ(press.currentAmount, 3) << "arrivals do not count again";
}

TEST_F(PlayLoopTest, TheFlyingFruitStartsAtTheBackpackContentAtATenthScale) {
  Load({.extraObjects = {PressAt("Press", 3, "orange", 10)}});
  backpack->Add(EFruitType::Orange);
  PressNamed("Press");
  t.game.Frames(1, 0.1f);
  const auto flying = RootsWith<game::FruitPlaceholder>(t.world());
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_NEAR(flying[0]->transform().localScale().x, 0.10181f, 1e-6f);
  EXPECT_EQ(flying[0]->destination.get(), &t.Get("Press/Mouth").transform());
  // The fruit may already move in the frame that launches it. At 3 units per second a frame of 0.1
  // s covers 0.3 units, so that distance, plus a little for rounding, still counts as starting at
  // the content.
  const float fromContent = glm::distance(flying[0]->transform().position(), backpack->content->transform().position());
  EXPECT_LE(fromContent, 3.0f * 0.1f + 1e-3f) << "launched where the backpack's content is";
}

TEST_F(PlayLoopTest, SteeringUnloadsNothingUntilTheAvatarStops) {
  Load({.extraObjects = {PressAt("Press", 3, "orange", 10)}});
  backpack->Add(EFruitType::Orange);
  game::Press& press = PressNamed("Press");
  // 0.6 s of walking is time for about six passes, so the zero below shows that steering blocks
  // unloading and not that no pass was due. The key release is read in the frame Passes(1) runs,
  // and that same frame unloads.
  SteerFor(0.6f);
  EXPECT_EQ(press.currentAmount, 0);
  EXPECT_EQ(backpack->GetFruitCountByType(EFruitType::Orange), 1);
  Passes(1);
  EXPECT_EQ(press.currentAmount, 1) << "standing again";
}

TEST_F(PlayLoopTest, FruitIsCountedAtLaunchSoANearlyFullPressTakesOneAndNoMore) {
  // The press starts at 9 of 10, so there is room for one of the three oranges. The first launch
  // brings it to 10 at once. Were fruit counted on arrival, the following passes would still read
  // 9 and send the other two after it.
  Load({.extraObjects = {PressAt("Press", 3, "orange", 10, 9)}});
  for (int n = 0; n < 3; ++n) backpack->Add(EFruitType::Orange);
  game::Press& press = PressNamed("Press");
  Passes(1);
  EXPECT_EQ(press.currentAmount, 10) << "counted while still in the air";
  ASSERT_EQ(RootsWith<game::FruitPlaceholder>(t.world()).size(), 1u);
  Passes(4);
  EXPECT_EQ(backpack->GetFruitCountByType(EFruitType::Orange), 2) << "the full press takes no more";
  EXPECT_EQ(press.currentAmount, 10);
}

TEST_F(PlayLoopTest, AtTwoPressesOfDifferentKindsEachPassFeedsBoth) {
  // One press lies ahead and one behind, and both are registered. Two fruits of each kind against
  // two passes leave the backpack empty only if neither press uses up the other's turn.
  Load({.extraObjects = {PressAt("Orange Press", 3, "orange", 10), PressAt("Apple Press", -3, "apple", 10)}});
  for (int n = 0; n < 2; ++n) {
    backpack->Add(EFruitType::Orange);
    backpack->Add(EFruitType::Apple);
  }
  game::Press& oranges = PressNamed("Orange Press");
  game::Press& apples = PressNamed("Apple Press");
  Passes(1);
  EXPECT_EQ(oranges.currentAmount, 1);
  EXPECT_EQ(apples.currentAmount, 1) << "one to each in the same pass";
  Passes(1);
  EXPECT_EQ(oranges.currentAmount, 2);
  EXPECT_EQ(apples.currentAmount, 2);
  EXPECT_TRUE(backpack->IsEmpty());
}

TEST_F(PlayLoopTest, OnceTheLevelIsCompleteUnloadingStopsButFruitInTheAirStillArrives) {
  Load({.extraObjects = {PressAt("Press", 3, "orange", 10)}});
  for (int n = 0; n < 3; ++n) backpack->Add(EFruitType::Orange);
  game::Press& press = PressNamed("Press");
  Passes(1);
  ASSERT_EQ(press.currentAmount, 1);
  // Set by hand between launch and arrival, with one orange in the air and two in the backpack.
  // The 3 s that follow would be enough to launch both, so the count of 2 shows that unloading has
  // stopped. Fruit 1 is shown by the arrival, and Fruit 2 stays hidden because nothing followed.
  game::Level::singleton->isCompleted = true;
  t.Step(150);
  EXPECT_EQ(press.currentAmount, 1);
  EXPECT_EQ(backpack->GetFruitCountByType(EFruitType::Orange), 2);
  EXPECT_TRUE(t.Get("Press/Box/Fruit 1").activeSelf()) << "the arrival action still ran";
  EXPECT_FALSE(t.Get("Press/Box/Fruit 2").activeSelf());
}

// ---- Pick-up --------------------------------------------------------------------------------

TEST_F(PlayLoopTest, APickupBoxHandsOneBottlePerPassUntilTheCarryBoxCountsAsFull) {
  Load({.extraObjects = {PickupBoxWith(6, 6, "Orange")}});
  game::PickupBox& box = Box();
  // A handle reads as false once its object is destroyed, so it can be tested after the pass. A
  // plain pointer would dangle there.
  engine::Handle<engine::Object> first(&t.Get("Pickup Box/Bottle 1"));
  Passes(1);
  EXPECT_FALSE(first) << "the first listed bottle is taken and destroyed";
  EXPECT_FALSE(t.Get("Pickup Box/Slots/Slot 1").activeSelf()) << "its slot is free for the press";
  EXPECT_EQ(CarriedCount(), 1) << "the carry slot is claimed at launch";
  EXPECT_FALSE(carry->placeholders[0]->object().activeSelf()) << "and shown only on arrival";
  Passes(3);
  EXPECT_TRUE(carry->IsFull()) << "four launches, landed or not";
  EXPECT_EQ(box.bottles.size(), 2u) << "the last two bottles stay";
  // Bottles 1 to 4 are gone, so index 0 now holds Bottle 5. Taking from the front keeps the
  // remaining ones in order.
  EXPECT_EQ(box.bottles[0].get(), t.Get("Pickup Box/Bottle 5").GetComponent<game::Bottle>()) << "first landed, first taken";
  EXPECT_TRUE(t.Get("Pickup Box/Slots/Slot 5").activeSelf());
  t.Step(100);
  for (const auto& slot : carry->placeholders) {
    EXPECT_TRUE(slot->object().activeSelf());
    EXPECT_EQ(slot->type, EFruitType::Orange);
  }
  int buttonSounds = 0;
  // The mixer lists sounds from every source, so both the clip and the source path are compared.
  // Other sounds played since the scene was loaded do not disturb the count.
  for (const engine::PlayRecord& record : t.mixer->played()) {
    if (record.clip == "button" && record.sourcePath == "Player") ++buttonSounds;
  }
  EXPECT_EQ(buttonSounds, 4) << "one per bottle taken, on the avatar's source";
}

TEST_F(PlayLoopTest, WalkingPastAPickupBoxTakesBottlesButWalkingPastTheTruckLoadsNone) {
  Load({.extraObjects = {PickupBoxWith(3, 2, "Apple")}});
  Box();
  StandAtTheTruck();
  // One second of steering is time for about ten passes, and two are enough for the two bottles.
  // SteerFor ends with the key still held, so the avatar does not stand still at any point before
  // the checks, and standing is what a throw needs.
  SteerFor(1.0f);
  EXPECT_EQ(CarriedCount(), 2) << "taken while walking";
  // A throw of an ordered bottle claims its slot at launch. Slot 1 of crate 1 still being the next
  // free one therefore rules out a throw in flight as well as one that has landed.
  EXPECT_EQ(t.Get("Truck/Skeleton/Crates/Crate 1").GetComponent<game::DropOffBox>()->GetEmptyBottle(), &TruckSlot(1, 1));
  EXPECT_TRUE(RootsWith<game::Money>(t.world()).empty()) << "nothing was thrown";
}

// ---- Truck loading --------------------------------------------------------------------------

TEST_F(PlayLoopTest, ThrowsBeforeTheFirstLandingAllReadTheOrderAsOpenAndAllFillSlots) {
  // One orange is ordered and three are thrown. A landing lowers the open amount, not a launch, so
  // three launches before the first landing all read 1 and all claim a slot. The Apple line stays
  // open and keeps the level from completing, which would send the bills flying to the backpack.
  Load({.orders = engine::Json::parse(R"([{"type": "Orange", "amount": 1}, {"type": "Apple", "amount": 4}])")});
  Carry({EFruitType::Orange, EFruitType::Orange, EFruitType::Orange});
  StandAtTheTruck();
  Passes(3);  // 0.1 s apart: well before the first arc comes down
  EXPECT_EQ(CarriedCount(), 0) << "each carried bottle leaves at its launch";
  EXPECT_EQ(RootsWith<game::BottlePlaceholder>(t.world()).size(), 3u);
  EXPECT_EQ(TruckSlot(1, 1).type, EFruitType::Orange);
  EXPECT_EQ(TruckSlot(1, 2).type, EFruitType::Orange);
  // A crate has two slots here, so the third bottle goes to the first slot of crate 2.
  EXPECT_EQ(TruckSlot(2, 1).type, EFruitType::Orange) << "all three read 1 at their launch";
  EXPECT_FALSE(t.Get("Truck/Skeleton/Crates/Crate 1").activeSelf()) << "nothing has landed yet";

  const int dollarsBefore = Dollars();
  t.Step(150);
  EXPECT_TRUE(RootsWith<game::BottlePlaceholder>(t.world()).empty()) << "every throw arrived";
  EXPECT_EQ(game::Level::singleton->GetBottleCostByType(EFruitType::Orange), 0) << "paid down to 0, never below";
  EXPECT_EQ(game::Level::singleton->GetBottleCostByType(EFruitType::Apple), 4);
  for (auto* slot : {&TruckSlot(1, 1), &TruckSlot(1, 2), &TruckSlot(2, 1)}) EXPECT_TRUE(slot->object().activeSelf());
  EXPECT_TRUE(t.Get("Truck/Skeleton/Crates/Crate 1").activeSelf());
  EXPECT_TRUE(t.Get("Truck/Skeleton/Crates/Crate 2").activeSelf());
  EXPECT_EQ(RootsWith<game::Money>(t.world()).size(), 3u) << "one bill per landing, ordered or not";
  EXPECT_EQ(Dollars(), dollarsBefore) << "paid when a bill reaches the backpack, not before";
}

TEST_F(PlayLoopTest, ABottleOfAnUnorderedKindLandsWithoutFillingItsSlotAndStillPays) {
  // The default order has an open line for oranges and none for apples. The apple is still thrown
  // towards a truck slot, but it does not claim it: the slot's type stays Empty before and after
  // the landing. The bill and the haptic pulse come from the landing itself, ordered or not.
  Load();
  Carry({EFruitType::Apple});
  StandAtTheTruck();
  Passes(1);
  ASSERT_EQ(RootsWith<game::BottlePlaceholder>(t.world()).size(), 1u);
  EXPECT_EQ(TruckSlot(1, 1).type, EFruitType::Empty) << "not claimed";
  const int hapticsBefore = Haptics();
  t.Step(150);
  EXPECT_TRUE(RootsWith<game::BottlePlaceholder>(t.world()).empty()) << "it vanished on landing";
  EXPECT_EQ(TruckSlot(1, 1).type, EFruitType::Empty);
  EXPECT_FALSE(TruckSlot(1, 1).object().activeSelf());
  EXPECT_FALSE(t.Get("Truck/Skeleton/Crates/Crate 1").activeSelf());
  EXPECT_EQ(game::Level::singleton->GetBottleCostByType(EFruitType::Orange), 5);
  EXPECT_EQ(RootsWith<game::Money>(t.world()).size(), 1u) << "money all the same";
  EXPECT_EQ(Haptics() - hapticsBefore, 1);
}

// Thrown while it still glided in, the slot it was bound for was shown empty on its arrival.
TEST_F(PlayLoopTest, ABottleStillGlidingIntoTheCarryBoxIsThrownOnlyOnceItHasLanded) {
  Load({.extraObjects = {PickupBoxWith(1, 1, "Orange")}});
  Box();
  StandAtTheTruck();
  Passes(1);  // taken and, in the same pass, the truck step
  EXPECT_EQ(CarriedCount(), 1) << "claimed, still in the air";
  EXPECT_EQ(TruckSlot(1, 1).type, EFruitType::Empty) << "nothing thrown yet";
  // One second is enough for the glide to end and for a later pass to throw the bottle.
  Passes(10);
  EXPECT_EQ(CarriedCount(), 0) << "thrown after it landed";
  t.Step(150);
  // A carry slot is shown exactly when it holds a type. A throw during the glide would break this,
  // as the late arrival would show a slot that had already been emptied.
  for (const auto& slot : carry->placeholders) {
    EXPECT_EQ(slot->object().activeSelf(), slot->type != EFruitType::Empty) << slot->object().name();
  }
  EXPECT_TRUE(TruckSlot(1, 1).object().activeSelf()) << "the one bottle is on the truck";
  EXPECT_EQ(RootsWith<game::Money>(t.world()).size(), 1u) << "one bottle, one landing";
}

TEST_F(PlayLoopTest, InTheOverlapOfTwoDropOffAreasTwoBottlesLeavePerPass) {
  Load();
  Carry({EFruitType::Orange, EFruitType::Orange, EFruitType::Orange});
  // Each area throws one bottle in the pass, so of three bottles one stays. Both throws happen
  // within a single frame and still take separate bottles.
  StandAtTheTruck(2);
  Passes(1);
  EXPECT_EQ(CarriedCount(), 1);
  EXPECT_EQ(RootsWith<game::BottlePlaceholder>(t.world()).size(), 2u);
}

TEST_F(PlayLoopTest, WithTheTruckFullTheBottlesStayInTheCarryBox) {
  // One slot in each of the two crates makes room for two bottles. Slots are claimed at launch, so
  // from the third pass on the truck counts as full although both bottles are still in the air,
  // and the third bottle is not thrown.
  Load({.truckSlotsPerCrate = 1});
  Carry({EFruitType::Orange, EFruitType::Orange, EFruitType::Orange});
  StandAtTheTruck();
  Passes(4);
  EXPECT_EQ(CarriedCount(), 1) << "two slots on the truck, both claimed";
  EXPECT_EQ(game::Level::singleton->pickup->GetEmptyBottle(), nullptr);
  EXPECT_EQ(RootsWith<game::BottlePlaceholder>(t.world()).size(), 2u);
}

// ---- Reading the situation ------------------------------------------------------------------

void ExpectSameSituation(const game::PlaySituation& kept, const game::PlaySituation& fresh) {
  // The two records must be read with no frame between them, since positions and amounts are
  // compared for equality. Bushes, loose fruits and bills are compared by number only, presses
  // entry by entry.
  EXPECT_EQ(kept.levelCompleted, fresh.levelCompleted);
  EXPECT_EQ(kept.avatar, fresh.avatar);
  EXPECT_EQ(kept.backpack, fresh.backpack);
  EXPECT_EQ(kept.bottlesCarried, fresh.bottlesCarried);
  EXPECT_EQ(kept.carried, fresh.carried);
  EXPECT_EQ(kept.ordersOpen, fresh.ordersOpen);
  EXPECT_EQ(kept.dollars, fresh.dollars);
  EXPECT_EQ(kept.shopUnreachable, fresh.shopUnreachable);
  EXPECT_EQ(kept.truckUnreachable, fresh.truckUnreachable);
  EXPECT_EQ(kept.bushes.size(), fresh.bushes.size());
  EXPECT_EQ(kept.looseFruits.size(), fresh.looseFruits.size());
  EXPECT_EQ(kept.bills.size(), fresh.bills.size());
  // Fatal, unlike the checks above: the loop indexes both lists with the size of one.
  ASSERT_EQ(kept.presses.size(), fresh.presses.size());
  for (std::size_t i = 0; i < fresh.presses.size(); ++i) {
    EXPECT_EQ(kept.presses[i].currentAmount, fresh.presses[i].currentAmount) << i;
    EXPECT_EQ(kept.presses[i].unreachable, fresh.presses[i].unreachable) << i;
  }
}

// A reader every frame refills one record: nothing of the last reading (nor of what a caller
// marked on it) may survive into the next.
TEST_F(PlayLoopTest, ASituationReadIntoAnOldRecordIsTheOneAFreshReadGives) {
  Load({.extraObjects = {PressAt("Press", 3, "orange", 10)}});
  game::SituationReader reader;
  ASSERT_TRUE(reader.Gather(t.world()));
  game::PlaySituation kept;
  // Each value differs from what the scene holds, so a field that the reading skips shows up in
  // the comparison. The lists are made too long as well: five presses have to shrink to the single
  // one in the scene, with its amount and its unreachable mark reset.
  kept.levelCompleted = true;
  kept.dollars = 99;
  kept.bottlesCarried = 7;
  kept.truckUnreachable = true;
  kept.bushes.resize(3);
  kept.bills.resize(2);
  kept.looseFruits.resize(4);
  kept.presses.resize(5, game::PressState{.currentAmount = 8, .unreachable = true});
  reader.Read(kept);
  ExpectSameSituation(kept, reader.Read());

  Carry({EFruitType::Orange, EFruitType::Apple});
  backpack->Add(EFruitType::Orange);
  PressNamed("Press");
  Passes(1);
  // This time the record holds a genuine earlier reading instead of made-up values. The reader has
  // not gathered again, so the new bottles and the press's new amount come from reading the
  // objects it already knows.
  reader.Read(kept);
  const game::PlaySituation fresh = reader.Read();
  EXPECT_EQ(fresh.bottlesCarried, 2);
  EXPECT_EQ(fresh.presses.at(0).currentAmount, 1);
  ExpectSameSituation(kept, fresh);
}

// A reader that needs only some lists asks for those and adds the rest later in the frame: what
// it ends with is what one whole read gives.
TEST_F(PlayLoopTest, ListsReadLaterCompleteTheSituationAWholeReadGives) {
  Load({.extraObjects = {PressAt("Orange Press", 3, "orange", 10), PressAt("Apple Press", -3, "apple", 10)}});
  Carry({EFruitType::Orange});
  backpack->Add(EFruitType::Orange);
  PressNamed("Orange Press");
  Passes(1);
  game::SituationReader reader;
  ASSERT_TRUE(reader.Gather(t.world()));
  const game::PlaySituation whole = reader.Read();
  ASSERT_EQ(whole.presses.size(), 2u);

  game::PlaySituation partial;
  // An empty selection reads none of the lists, but single values such as bottlesCarried are still
  // filled in.
  reader.Read(partial, {});
  EXPECT_TRUE(partial.presses.empty()) << "lists not asked for are left unread";
  EXPECT_EQ(partial.bottlesCarried, whole.bottlesCarried);
  // Others turns a selection into its complement. For the empty selection that is every list, so
  // this one call completes the record.
  reader.ReadLists(partial, game::SituationLists{}.Others());
  ExpectSameSituation(partial, whole);

  // Starts again on a record that is already complete, this time with one selection read first and
  // its complement second. Old entries must be replaced and not added to, or the sizes would no
  // longer match.
  reader.Read(partial, {.places = true});
  reader.ReadLists(partial, game::SituationLists{.places = true}.Others());
  ExpectSameSituation(partial, whole);
}

}  // namespace

// ---- Sounds ---------------------------------------------------------------------------------

class ActionSounds : public PlayLoopTest {
 protected:
  // The clips the shared effects source started since the last look, in order.
  std::vector<std::string> Cues() {
    std::vector<std::string> clips;
    for (const auto& record : t.mixer->played()) {
      if (record.sourcePath == "Sound/Effects") clips.push_back(record.clip);
    }
    // Clears the records of all sources, not just those returned, so each call reports only what
    // has played since the previous one. Tests also call it just to discard earlier sounds.
    t.mixer->ClearPlayed();
    return clips;
  }
  void SpawnBillsAtTheBackpack(int count) {
    const engine::Object& bill = t.Get("Templates/Money");
    // The bills appear right at the backpack, so two short steps are enough for them to be
    // collected.
    for (int n = 0; n < count; ++n) t.world().Spawn(bill, backpack->transform().position(), engine::IdentityRotation());
  }
};

TEST_F(ActionSounds, EveryActionAnswersWithItsOwnSoundOnce) {
  // The rows run in order on one scene and build on each other. Three slots mean the third fruit
  // fills the backpack and the fourth is refused. Of the two oranges ordered, the first delivery
  // leaves 1 and the next orange leaves 0, with the unordered bottle between them changing
  // nothing. The single apple then closes the last line.
  Load({.orders = engine::Json::parse(R"([{"type": "Orange", "amount": 2}, {"type": "Apple", "amount": 1}])"),
        .backpackSlots = 3});
  Cues();
  using Clips = std::vector<std::string>;
  // Once the level completes, the bills the deliveries threw fly in and chink as well.
  struct Row {
    const char* action;
    std::function<void()> act;
    Clips expected;
    bool billsFlyIn = false;
  };
  // Throws only if a drop-off area is registered. The first row that delivers calls
  // StandAtTheTruck, and the later rows rely on that area. The 150 steps give the bottle 3 s to
  // land.
  const auto deliver = [this](EFruitType kind) {
    Carry({kind});
    Passes(1);
    t.Step(150);
  };
  const Row rows[] = {
      {"a fruit lands in the backpack", [&] { backpack->Add(EFruitType::Orange); }, {"fruit_pop"}},
      {"another", [&] { backpack->Add(EFruitType::Apple); }, {"fruit_pop"}},
      {"the fruit that fills it says so instead", [&] { backpack->Add(EFruitType::Apple); }, {"backpack_full"}},
      {"a fruit a full backpack refuses", [&] { backpack->Add(EFruitType::Apple); }, {}},
      {"a bill reaches the backpack", [&] { SpawnBillsAtTheBackpack(1); t.Step(2); }, {"coin"}},
      {"a bottle lands, its line still open", [&] { StandAtTheTruck(); deliver(EFruitType::Orange); }, {"bottle_land"}},
      {"a bottle of a kind no one ordered", [&] { deliver(EFruitType::Pomegrade); }, {"bottle_land"}},
      {"the bottle that pays a line off", [&] { deliver(EFruitType::Orange); }, {"bottle_land", "order_paid"}},
      {"the last line paid: the level completes and the truck leaves",
       [&] {
         deliver(EFruitType::Apple);
         t.Frames(1);
         t.Step(2);
       },
       {"bottle_land", "order_paid", "level_complete", "truck_leave"}, true},
      {"the truck drives on", [&] { t.Step(100); }, {}, true},
  };
  for (const Row& row : rows) {
    // The sounds of these five steps are discarded by the Cues call that follows, so `heard` holds
    // only what the action itself caused.
    t.Step(5);  // actions a moment apart, as in play: the same cue may sound again
    Cues();
    row.act();
    Clips heard = Cues();
    // How many coin sounds are heard depends on when the bills arrive, so they are taken out in
    // the flagged rows. In the other rows an unexpected coin makes the comparison fail.
    if (row.billsFlyIn) std::erase(heard, "coin");
    EXPECT_EQ(heard, row.expected) << row.action;
  }
  EXPECT_TRUE(game::Level::singleton->isCompleted);
}

TEST_F(ActionSounds, TenBillsAtOnceChinkOnceNotTenTimes) {
  Load();
  const int dollarsBefore = Dollars();
  Cues();
  SpawnBillsAtTheBackpack(10);
  t.Step(2);
  // Ten bills bring 20 dollars, 2 each. Only the sound is held back when bills arrive together,
  // not the payment.
  EXPECT_EQ(Dollars() - dollarsBefore, 20) << "every bill still pays";
  EXPECT_EQ(Cues(), std::vector<std::string>{"coin"});
  t.Step(10);  // past the repeat gap
  SpawnBillsAtTheBackpack(1);
  t.Step(2);
  EXPECT_EQ(Cues(), std::vector<std::string>{"coin"}) << "a bill a moment later is heard again";
}
