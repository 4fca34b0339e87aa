// The delivery truck: its crates and slots at the start, filling in order, and the departure.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "PlayerTestWorld.hpp"
#include "SceneJson.hpp"
#include "game/bottling/BottlePlaceholder.hpp"
#include "game/bottling/DropOffBox.hpp"
#include "game/bottling/Pickup.hpp"
#include "game/foundation/Level.hpp"

namespace {

using engine::Vec3;
using game::BottlePlaceholder;
using game::EFruitType;

// Crates 1 and 2 of two slots each, and an inactive crate 3; the scene leaves every slot taken
// and shown, which the start must undo.
engine::Json Crate(int n, bool active) {
  // This path must match where the crate ends up in the scene, because the box finds its slots by
  // full path and not relative to itself. A renamed parent in TruckScene has to be renamed here
  // too.
  const std::string path = "Truck/Skeleton/Crates/Crate " + std::to_string(n);
  engine::Json slots = engine::Json::array();
  for (int s = 1; s <= 2; ++s) {
    // The slots start as Apple, so a truck that skipped the reset at its start would have no free
    // slot at all and the first test would fail.
    const engine::Json placeholder = {{"type", "BottlePlaceholder"}, {"fields", {{"type", "Apple"}}}};
    slots.push_back({{"name", "Slot " + std::to_string(s)}, {"components", engine::Json::array({placeholder})}});
  }
  return {{"name", "Crate " + std::to_string(n)},
          {"active", active},
          {"components", engine::Json::array({{{"type", "DropOffBox"}, {"content", path + "/Slots#Transform"}}})},
          {"children", engine::Json::array({{{"name", "Slots"}, {"children", slots}}})}};
}

// The orders ask for five oranges, which keeps the level open and the truck parked until a test
// completes the level itself. Stray is a placeholder outside the truck, there for the test that
// adds a bottle to the wrong place.
engine::Json TruckScene() {
  engine::Json scene = engine::Json::parse(R"({"objects": [
  {"name": "Game", "components": [{"type": "Level", "bottleCosts": [{"type": "Orange", "amount": 5}],
                                   "pickup": "Truck", "truckTargetLocation": "Target#Transform"}]},
  {"name": "Target", "position": [0, 0, 10]},
  {"name": "Stray", "components": [{"type": "BottlePlaceholder"}]},
  {"name": "Truck", "components": [{"type": "Pickup", "smokeFx": "Truck/Skeleton/Smoke", "skeleton": "Truck/Skeleton",
     "wheels": ["Truck/Skeleton/Wheel 1", "Truck/Skeleton/Wheel 2"], "graphicsPanel": "Truck/Skeleton/Board",
     "boxes": "Truck/Skeleton/Crates#Transform"}],
   "children": [{"name": "Skeleton", "children": [
     {"name": "Smoke", "active": false}, {"name": "Wheel 1"}, {"name": "Wheel 2"}, {"name": "Board"},
     {"name": "Crates", "children": []}]}]}]})");
  // The crates are put in after parsing since their slot paths are built from the crate number.
  // The order of this list is the order in which the truck is expected to fill them.
  engine::Json& crates = testing_support::ObjectAt(scene, "Truck/Skeleton/Crates")["children"];
  crates = {Crate(1, true), Crate(2, true), Crate(3, false)};
  return scene;
}

class TruckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the truck
    // pointer without checking it again.
    ASSERT_TRUE(t.LoadScene("Test", TruckScene()));
    truck = t.Get("Truck").GetComponent<game::Pickup>();
    ASSERT_NE(truck, nullptr);
    // The truck gathers its crates and frees their slots in this frame. Without it the tests would
    // see the scene as it was written, with the slots still taken.
    t.Frames(1, 0.0f);  // onBegin
  }
  // Both numbers count from 1, as the names in the scene do. The component is dereferenced
  // unchecked, so they must name a slot that exists: crates 1 to 3, slots 1 and 2.
  BottlePlaceholder& SlotOf(int crate, int slot) {
    return *t.Get("Truck/Skeleton/Crates/Crate " + std::to_string(crate) + "/Slots/Slot " + std::to_string(slot))
                .GetComponent<BottlePlaceholder>();
  }
  // Reads the crate's own flag, so the answer does not depend on whether the truck or skeleton
  // above it is shown.
  bool CrateShown(int n) { return t.Get("Truck/Skeleton/Crates/Crate " + std::to_string(n)).activeSelf(); }

  testing_support::PlayerTestWorld t{"truck"};
  // A plain pointer into the scene that the world holds; it is good for as long as that scene
  // stays loaded.
  game::Pickup* truck = nullptr;
};

TEST_F(TruckTest, StartsWithTheActiveCratesInOrderAllHiddenAndEverySlotFree) {
  // Fatal because the next check indexes the second box.
  ASSERT_EQ(truck->dropOffBoxes.size(), 2u) << "the inactive crate is not one";
  EXPECT_EQ(truck->dropOffBoxes[1].get(), t.Get("Truck/Skeleton/Crates/Crate 2").GetComponent<game::DropOffBox>());
  for (int crate = 1; crate <= 2; ++crate) {
    EXPECT_FALSE(CrateShown(crate)) << crate;
    for (int slot = 1; slot <= 2; ++slot) {
      EXPECT_EQ(SlotOf(crate, slot).type, EFruitType::Empty) << crate << "/" << slot;
      EXPECT_FALSE(SlotOf(crate, slot).object().activeSelf()) << crate << "/" << slot;
    }
  }
  EXPECT_FALSE(truck->IsFull());
  EXPECT_TRUE(t.Get("Truck/Skeleton/Board").activeSelf());
}

TEST_F(TruckTest, CratesFillInOrderEachFromItsFirstFreeSlotUntilNoneIsLeft) {
  // The four slots in filling order: both of crate 1, then both of crate 2. A search that went by
  // slot number first would give crate 2's first slot second and fail.
  const BottlePlaceholder* expected[] = {&SlotOf(1, 1), &SlotOf(1, 2), &SlotOf(2, 1), &SlotOf(2, 2)};
  for (const BottlePlaceholder* slot : expected) {
    BottlePlaceholder* empty = truck->GetEmptyBottle();
    ASSERT_EQ(empty, slot);
    // Asking for a slot does not reserve it. Setting the type is what takes it, and without this
    // line the second round would get the first slot again.
    empty->type = EFruitType::Orange;  // claimed by a throw
  }
  EXPECT_EQ(truck->GetEmptyBottle(), nullptr) << "claimed slots count as taken";
  EXPECT_TRUE(truck->IsFull());
  // Frees a slot in the middle of a full truck. It must be found again, so the search has to start
  // over from the first crate instead of carrying on from the last slot given out.
  SlotOf(1, 2).type = EFruitType::Empty;
  EXPECT_EQ(truck->GetEmptyBottle(), &SlotOf(1, 2));
}

TEST_F(TruckTest, AFirstLoadedBottleShowsItsCrateAndStaysLoaded) {
  // Crate 2 is loaded while crate 1 is still empty, which shows that the crate to reveal comes
  // from the slot passed in and not from the filling order.
  BottlePlaceholder& slot = SlotOf(2, 1);
  slot.type = EFruitType::Orange;
  truck->AddBottle(&slot);
  EXPECT_TRUE(CrateShown(2));
  EXPECT_FALSE(CrateShown(1));
  // The crate was hidden until now, so these steps leave time for anything that runs late once it
  // is shown. A reset of the slots at that point would wipe the bottle just loaded.
  t.Step(3);
  EXPECT_TRUE(slot.object().activeSelf()) << "showing the crate clears nothing";
  EXPECT_EQ(slot.type, EFruitType::Orange);
}

TEST_F(TruckTest, AddingAPlaceholderThatIsNoTruckSlotChangesNothing) {
  auto* stray = t.Get("Stray").GetComponent<BottlePlaceholder>();
  truck->AddBottle(stray);
  truck->AddBottle(nullptr);
  // Crate 3 hangs under the truck in the scene but was inactive at the start, so it is not among
  // the truck's boxes and its slots count as foreign.
  truck->AddBottle(t.Get("Truck/Skeleton/Crates/Crate 3/Slots/Slot 1").GetComponent<BottlePlaceholder>());
  EXPECT_FALSE(CrateShown(1));
  EXPECT_FALSE(CrateShown(2));
  EXPECT_FALSE(CrateShown(3));
  EXPECT_TRUE(t.Get("Stray").activeSelf());
}

TEST_F(TruckTest, OnceTheLevelIsCompleteItDrivesToTheTargetAtOneUnitPerSecondWithTurningWheels) {
  // The skeleton is what moves, so its position is measured and not that of the Truck object above
  // it.
  engine::Transform& body = t.Get("Truck/Skeleton").transform();
  engine::Transform& wheel = t.Get("Truck/Skeleton/Wheel 1").transform();
  t.Step(10);
  EXPECT_EQ(body.position(), Vec3(0, 0, 0)) << "waits while orders are open";
  EXPECT_FALSE(t.Get("Truck/Skeleton/Smoke").activeSelf());
  // The flag is set by hand, which leaves the orders unpaid: the truck goes by completion alone.
  game::Level::singleton->isCompleted = true;
  t.Step();
  EXPECT_NEAR(body.position().z, 0.02f, 1e-6f) << "from the first step after completion";
  EXPECT_TRUE(t.Get("Truck/Skeleton/Smoke").activeSelf());
  // The angle between the wheel's forward direction and the z axis, measured in the y-z plane, is
  // its turn about x. The absolute value accepts either direction of turning, and the division
  // turns radians into degrees.
  const Vec3 forward = wheel.forward();
  EXPECT_NEAR(std::abs(std::atan2(forward.y, forward.z)) / engine::kDegToRad, 10.0f, 1e-3f) << "10 degrees about its x axis";
  // One step has been driven, so this makes 499 steps of 0.02 units, or 9.98: just short of the
  // target. The next step makes it 10.
  t.Step(498);
  EXPECT_LT(body.position().z, 10.0f);
  t.Step();
  EXPECT_NEAR(body.position().z, 10.0f, 1e-4f) << "10 units in 500 steps";
  // Ten more steps would carry a truck that did not stop another 0.2 units, far outside the
  // tolerance.
  t.Step(10);
  EXPECT_NEAR(body.position().z, 10.0f, 1e-4f) << "and stays there";
  EXPECT_EQ(body.rotation(), engine::IdentityRotation());
  t.Frames(1);
  EXPECT_FALSE(t.Get("Truck/Skeleton/Board").activeSelf());
}

// Runs the truck prefab from the game's own assets. The number of crates and slots is left open,
// so the prefab may gain or lose some as long as they begin hidden and free and the boxes follow
// the order of the children.
TEST(TruckPrefab, TheShippedTruckStartsWithEveryCrateHiddenAndItsSlotsFree) {
  testing_support::PlayerTestWorld t("truck-prefab");
  t.CopyGameAssets({"prefabs", "materials.json"});
  ASSERT_TRUE(t.LoadScene("Test", engine::Json::parse(R"({"objects": [
    {"name": "Game", "components": [{"type": "Level", "bottleCosts": [{"type": "Orange", "amount": 5}], "pickup": "Truck"}]},
    {"prefab": "Truck", "name": "Truck"}]})")));
  t.Frames(1, 0.0f);
  auto* truck = t.Get("Truck").GetComponent<game::Pickup>();
  const auto& crates = t.Get("Truck/Skeleton/Crates").children();
  ASSERT_FALSE(crates.empty());
  // Equal sizes mean that no child of Crates was left out, and they keep the indexing in the loop
  // below within both lists.
  ASSERT_EQ(truck->dropOffBoxes.size(), crates.size());
  for (std::size_t n = 0; n < crates.size(); ++n) {
    EXPECT_EQ(truck->dropOffBoxes[n].get(), crates[n]->GetComponent<game::DropOffBox>()) << "in order";
  }
  for (const auto& crate : truck->dropOffBoxes) {
    EXPECT_FALSE(crate->object().activeSelf()) << crate->object().Path();
    EXPECT_FALSE(crate->bottles.empty()) << crate->object().Path();
  }
  BottlePlaceholder* first = truck->GetEmptyBottle();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, truck->dropOffBoxes[0]->bottles[0].get());
  // The same order as in play: claim the slot first, then add the bottle, which shows the crate.
  first->type = EFruitType::Orange;
  truck->AddBottle(first);
  t.Step(2);
  EXPECT_TRUE(truck->dropOffBoxes[0]->object().activeSelf());
  EXPECT_TRUE(first->object().activeSelf()) << "the crate's first bottle stays";
}

}  // namespace
