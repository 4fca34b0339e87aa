// The avatar's carry box: slots free, claimed and carried, the rack shown while any is taken.
#include <gtest/gtest.h>

#include "PlayerTestWorld.hpp"
#include "SceneJson.hpp"
#include "game/bottling/BottlePlaceholder.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/foundation/Level.hpp"

namespace {

using game::BottlePlaceholder;
using game::EFruitType;

// Builds a box whose content holds the given number of slots followed by an inactive spare, plus
// an active placeholder that lies outside the box. The spare and the stray are there so that tests
// can tell real slots from other placeholders.
engine::Json CarryScene(int slots) {
  engine::Json scene = engine::Json::parse(R"({"objects": [
    {"name": "Game", "components": [{"type": "Level", "bottleCosts": [{"type": "Apple", "amount": 3}]}]},
    {"name": "Stray", "components": [{"type": "BottlePlaceholder"}]},
    {"name": "Carry", "components": [{"type": "CarryBox", "box": "Carry/Box", "content": "Carry/Content#Transform"}],
     "children": [{"name": "Box"}, {"name": "Content", "children": [
       {"name": "Spare", "active": false, "components": [{"type": "BottlePlaceholder"}]}]}]}]})");
  // The slots go before the spare.
  engine::Json& content = testing_support::ObjectAt(scene, "Carry/Content")["children"];
  // Counting down while inserting at the front leaves the slots in rising order. For three slots,
  // Slot 3 goes in first, Slot 2 before it and Slot 1 before that, which gives Slot 1, Slot 2,
  // Slot 3, Spare.
  for (int i = slots; i >= 1; --i) {
    const engine::Json slot = {{"name", "Slot " + std::to_string(i)},
                               {"components", engine::Json::array({{{"type", "BottlePlaceholder"}}})}};
    content.insert(content.begin(), slot);
  }
  return scene;
}

class Carry : public ::testing::Test {
 protected:
  // Loads the scene, writes `before` into each slot and only then runs the first frame. A test can
  // so pass a fruit and see that starting up clears it, instead of finding slots that were Empty
  // from the beginning.
  void Load(int slots, EFruitType before = EFruitType::Empty) {
    ASSERT_TRUE(t.LoadScene("Test", CarryScene(slots)));
    carry = t.Get("Carry").GetComponent<game::CarryBox>();
    ASSERT_NE(carry, nullptr);
    for (const auto& slot : carry->placeholders) slot->type = before;
    t.Frames(1);
  }
  // Counts from 1 to match the object names. An n outside the slots throws through at(), and so
  // does 0, which wraps to a huge index.
  BottlePlaceholder* SlotAt(int n) { return carry->placeholders.at(static_cast<std::size_t>(n - 1)).get(); }
  bool RackShown() { return t.Get("Carry/Box").activeSelf(); }

  testing_support::PlayerTestWorld t{"carry-box"};
  // Points into the loaded scene and is set by Load, so it stays null in a test that loads a scene
  // of its own.
  game::CarryBox* carry = nullptr;
};

TEST_F(Carry, StartsClearedWithTheActiveSlotsInOrderAndNoRack) {
  // Apple is written before the first frame, so the Empty expected below can only come from the
  // box's own start.
  Load(3, EFruitType::Apple);
  ASSERT_EQ(carry->placeholders.size(), 3u) << "the inactive spare is not a slot";
  EXPECT_EQ(SlotAt(2), t.Get("Carry/Content/Slot 2").GetComponent<BottlePlaceholder>());
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(SlotAt(n)->type, EFruitType::Empty) << n;
    EXPECT_FALSE(SlotAt(n)->object().activeSelf()) << n;
  }
  EXPECT_FALSE(RackShown());
  EXPECT_FALSE(carry->HasBottles());
  EXPECT_TRUE(carry->IsEmpty());
  EXPECT_EQ(carry->GetEmptyBottle(), SlotAt(1));
  EXPECT_EQ(carry->GetFirstBottle(), nullptr);
}

TEST_F(Carry, AClaimedSlotShowsTheRackAndCountsAsTakenBeforeItsBottleArrives) {
  Load(2);
  // Writing a type is the whole claim: the slot's object stays hidden until AddBottle. HasBottles
  // and GetEmptyBottle therefore follow the type, while IsEmpty follows what is shown.
  carry->GetEmptyBottle()->type = EFruitType::Orange;
  t.Frames(1);
  EXPECT_TRUE(RackShown());
  EXPECT_TRUE(carry->HasBottles());
  EXPECT_TRUE(carry->IsEmpty()) << "nothing shown yet";
  EXPECT_EQ(carry->GetFirstBottle(), SlotAt(1));
  EXPECT_EQ(carry->GetEmptyBottle(), SlotAt(2));
  // The second claim uses up the last Empty type, so the box counts as full although neither
  // bottle has arrived.
  carry->GetEmptyBottle()->type = EFruitType::Apple;
  EXPECT_TRUE(carry->IsFull());
  carry->AddBottle(SlotAt(1));
  EXPECT_TRUE(SlotAt(1)->object().activeSelf());
  EXPECT_EQ(SlotAt(1)->type, EFruitType::Orange) << "arrival leaves the type";
  EXPECT_FALSE(carry->IsEmpty());
}

// A bottle still gliding in is not carried yet, and a late arrival at a freed slot shows nothing:
// a slot shows a bottle exactly when it holds one.
TEST_F(Carry, OnlyArrivedBottlesCountAsCarriedAndAFreedSlotStaysHiddenOnArrival) {
  Load(2);
  BottlePlaceholder* claimed = carry->GetEmptyBottle();
  claimed->type = EFruitType::Pomegrade;
  EXPECT_EQ(carry->GetFirstCarriedBottle(), nullptr) << "still in the air";
  carry->AddBottle(claimed);
  EXPECT_EQ(carry->GetFirstCarriedBottle(), claimed);
  carry->RemoveBottle(claimed);
  // Getting the same slot back shows that RemoveBottle reset its type. It is asked for but not
  // claimed here, so its type is still Empty when the arrival comes.
  BottlePlaceholder* reclaimed = carry->GetEmptyBottle();
  ASSERT_EQ(reclaimed, claimed);
  carry->AddBottle(reclaimed);  // an arrival at a slot freed meanwhile
  EXPECT_FALSE(reclaimed->object().activeSelf());
  EXPECT_FALSE(carry->HasBottles());
  EXPECT_TRUE(carry->IsEmpty());
  // The rack changes with a frame and not within the calls above, so one has to run before it is
  // read.
  t.Frames(1);
  EXPECT_FALSE(RackShown());
}

TEST_F(Carry, PlaceholdersThatAreNotSlotsChangeNothing) {
  Load(2);
  SlotAt(1)->type = EFruitType::Apple;
  // The stray is active and holds a fruit, so it looks just like a carried bottle. What sets it
  // apart is that it is not among the box's placeholders.
  auto* stray = t.Get("Stray").GetComponent<BottlePlaceholder>();
  stray->type = EFruitType::Orange;
  auto* spare = t.Get("Carry/Content/Spare").GetComponent<BottlePlaceholder>();
  carry->RemoveBottle(stray);
  EXPECT_EQ(stray->type, EFruitType::Orange) << "not even the type";
  EXPECT_TRUE(t.Get("Stray").activeSelf());
  // The spare does lie under the content, but it was inactive at load and so never became a slot.
  carry->AddBottle(spare);
  EXPECT_FALSE(spare->object().activeSelf());
  // Both calls accept null and leave the claimed slot as it was.
  carry->AddBottle(nullptr);
  carry->RemoveBottle(nullptr);
  EXPECT_EQ(SlotAt(1)->type, EFruitType::Apple);
}

TEST_F(Carry, ABoxWithoutSlotsIsFullAndEmptyWithNoBottles) {
  // Has a scene of its own because CarryScene would still put the spare under the content, and
  // here the content must have no children at all.
  ASSERT_TRUE(t.LoadScene("Test", engine::Json::parse(R"({"objects": [
    {"name": "Game", "components": [{"type": "Level", "bottleCosts": [{"type": "Apple", "amount": 3}]}]},
    {"name": "Carry", "components": [{"type": "CarryBox", "box": "Carry/Box", "content": "Carry/Content#Transform"}],
     "children": [{"name": "Box"}, {"name": "Content"}]}]})")));
  auto* empty = t.Get("Carry").GetComponent<game::CarryBox>();
  t.Frames(1);
  EXPECT_TRUE(empty->placeholders.empty());
  // With no slots, no slot is free and none shows a bottle, so full and empty hold at once. Code
  // that treats the two as opposites would go wrong on such a box.
  EXPECT_TRUE(empty->IsFull());
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_FALSE(empty->HasBottles());
  EXPECT_EQ(empty->GetEmptyBottle(), nullptr);
  EXPECT_FALSE(t.Get("Carry/Box").activeSelf());
}

TEST_F(Carry, OnceTheLevelIsCompleteRackAndContentStayHidden) {
  Load(2);
  SlotAt(1)->type = EFruitType::Apple;
  carry->AddBottle(SlotAt(1));
  t.Frames(1);
  ASSERT_TRUE(RackShown());
  game::Level::singleton->isCompleted = true;
  // Looks after each of three frames, since a slot is still taken and a later frame could bring
  // the rack back.
  for (int frame = 0; frame < 3; ++frame) {
    t.Frames(1);
    EXPECT_FALSE(RackShown());
    EXPECT_FALSE(t.Get("Carry/Content").activeSelf());
  }
  EXPECT_TRUE(carry->HasBottles()) << "the slots keep what they hold";
}

TEST_F(Carry, ClearFreesAndHidesEverySlot) {
  Load(3);
  for (int n = 1; n <= 3; ++n) {
    SlotAt(n)->type = EFruitType::Orange;
    carry->AddBottle(SlotAt(n));
  }
  carry->Clear();
  // Read before another frame runs, so Clear itself has to free and hide the slots. The rack
  // follows with the next frame.
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(SlotAt(n)->type, EFruitType::Empty);
    EXPECT_FALSE(SlotAt(n)->object().activeSelf());
  }
  t.Frames(1);
  EXPECT_FALSE(RackShown());
}

}  // namespace
