// The fruit backpack: filling front to back, unloading back to front, the full sign, upgrades.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerTestWorld.hpp"
#include "SceneJson.hpp"
#include "engine/render/Camera.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/Profile.hpp"
#include "game/player/BackpackBox.hpp"
#include "game/player/FruitSlot.hpp"
#include "game/player/PlayerBackpack.hpp"

namespace {

using game::EFruitType;
using testing_support::PlayerTestWorld;

// The component refers to its three models by full path, so `box` and `slot` must match the place
// where BackpackScene puts the object.
engine::Json Slot(int box, int slot) {
  const std::string path = "Player/Backpack/Content/Box " + std::to_string(box) + "/Slot " + std::to_string(slot);
  return {{"name", "Slot " + std::to_string(slot)},
          {"components", engine::Json::array({{{"type", "FruitSlot"},
                                               {"orange", path + "/Orange"},
                                               {"apple", path + "/Apple"},
                                               {"pomegrade", path + "/Pomegrade"}}})},
          {"children", engine::Json::array({{{"name", "Orange"}}, {{"name", "Apple"}}, {{"name", "Pomegrade"}}})}};
}

// Three boxes of `slots` slots each.
engine::Json BackpackScene(int slots) {
  engine::Json scene = engine::Json::parse(R"({"objects": [
    {"name": "Game", "components": [{"type": "Level", "bottleCosts": [{"type": "Orange", "amount": 5}]}]},
    {"name": "Camera", "tag": "MainCamera", "position": [0, 10, -8], "rotation": [50, 20, 0], "components": [{"type": "Camera"}]},
    {"name": "Player", "components": [{"type": "Player", "look": "Player#PlayerLook", "backpack": "Player/Backpack"},
                                      {"type": "PlayerLook", "player": "Player"}],
     "children": [{"name": "Backpack", "components": [{"type": "PlayerBackpack", "player": "Player",
                     "content": "Player/Backpack/Content", "notification": "Player/Backpack/Notification"}],
                   "children": [{"name": "Content", "children": []}, {"name": "Notification", "active": false}]}]}]})");
  // A reference into `scene`, so the boxes pushed below land in the scene that is returned.
  engine::Json& boxes = testing_support::ObjectAt(scene, "Player/Backpack/Content")["children"];
  for (int box = 1; box <= 3; ++box) {
    // The first child of each box has no FruitSlot, so child positions and slot numbers differ by
    // one. Code that took every child for a slot would count one too many.
    engine::Json children = engine::Json::array({{{"name", "Crate"}}});
    for (int slot = 1; slot <= slots; ++slot) children.push_back(Slot(box, slot));
    boxes.push_back({{"name", "Box " + std::to_string(box)},
                     {"components", engine::Json::array({{{"type", "BackpackBox"}}})},
                     {"children", children}});
  }
  return scene;
}

class Backpack : public ::testing::Test {
 protected:
  void Load(int slots, int level, int maxLevel = 3) {
    t.game.scenes();
    // The profile is shared and outlives a scene, so both levels are set for every test. They have
    // to be in place before the scene loads, because the backpack takes its number of boxes in use
    // from them when it starts.
    game::Profile::instance().backpackLevel = level;
    game::Profile::instance().maxBackpackLevel = maxLevel;
    ASSERT_TRUE(t.LoadScene("Test", BackpackScene(slots)));
    backpack = t.Get("Player/Backpack").GetComponent<game::PlayerBackpack>();
    ASSERT_NE(backpack, nullptr);
    t.Frames(1, 0.0f);  // onBegin
  }
  // Numbers start at 1, like the object names. This reads `boxes`, which holds all three, and not
  // `currentBoxes`, so tests can also reach a box that is not yet in use.
  game::BackpackBox& Box(int n) { return *backpack->boxes.at(static_cast<std::size_t>(n - 1)); }
  game::FruitSlot& SlotOf(int box, int slot) { return *Box(box).slots.at(static_cast<std::size_t>(slot - 1)); }
  bool Shown(const std::string& path) { return t.Get("Player/Backpack/" + path).activeSelf(); }
  std::vector<EFruitType> Types(int box) {
    std::vector<EFruitType> types;
    for (const auto& slot : Box(box).slots) types.push_back(slot->type);
    return types;
  }

  PlayerTestWorld t{"backpack"};
  game::PlayerBackpack* backpack = nullptr;
};

TEST_F(Backpack, StartsWithTheProfilesBoxesInUseEveryBoxHiddenAndEverySlotFree) {
  // Level 2 puts two of the three boxes into use. Being in use does not make a box visible: all
  // three are hidden until they receive fruit.
  Load(4, 2);
  ASSERT_EQ(backpack->boxes.size(), 3u);
  ASSERT_EQ(backpack->currentBoxes.size(), 2u);
  EXPECT_EQ(backpack->currentBoxes[1].get(), &Box(2));
  EXPECT_EQ(Box(1).slots.size(), 4u) << "the crate model is not a slot";
  for (int box = 1; box <= 3; ++box) {
    EXPECT_FALSE(Shown("Content/Box " + std::to_string(box))) << box;
    for (const auto& slot : Box(box).slots) {
      EXPECT_EQ(slot->type, EFruitType::Empty);
      EXPECT_FALSE(slot->object().activeSelf());
    }
  }
  EXPECT_TRUE(backpack->IsEmpty());
  EXPECT_FALSE(backpack->IsFull());
  EXPECT_EQ(backpack->GetFruitCountByType(EFruitType::Orange), 0);
}

TEST_F(Backpack, TheNthFruitFillsItShowsTheSignFor3SecondsAndMoreFruitIsNotStored) {
  // One box of three slots, so the third fruit is the one that fills the backpack.
  Load(3, 1);
  t.Frames(1);
  backpack->Add(EFruitType::Orange);
  EXPECT_TRUE(Shown("Content/Box 1")) << "a box shows with its first fruit";
  backpack->Add(EFruitType::Apple);
  EXPECT_FALSE(backpack->IsFull());
  EXPECT_FALSE(Shown("Notification"));
  backpack->Add(EFruitType::Apple);
  EXPECT_TRUE(backpack->IsFull());
  EXPECT_TRUE(Shown("Notification")) << "shown at once";
  // The two waits bracket the 3 s limit: the sign is still up at 2.9 s and gone at 3.1 s.
  t.game.Seconds(2.9);
  EXPECT_TRUE(Shown("Notification"));
  t.game.Seconds(0.2);
  EXPECT_FALSE(Shown("Notification")) << "hidden 3 s later";

  // A refused fruit changes no slot but does trigger the sign again, so the player gets an answer
  // to each attempt.
  backpack->Add(EFruitType::Pomegrade);
  EXPECT_EQ(backpack->GetFruitCountByType(EFruitType::Pomegrade), 0) << "nothing stored in a full backpack";
  EXPECT_TRUE(Shown("Notification")) << "the sign starts again";
  EXPECT_TRUE(backpack->Remove(EFruitType::Apple));
  EXPECT_FALSE(backpack->IsFull()) << "unloading one fruit makes room";
}

TEST_F(Backpack, OverlappingNotificationsEndWhenTheFirstEnds) {
  Load(1, 1);
  backpack->Add(EFruitType::Orange);  // full: sign for 3 s
  // The first sign runs from 0 to 3 s and the second from 2 to 5 s. At 3.1 s the end of the first
  // has hidden the sign although the second is still running. At 5.1 s both are over, and the sign
  // has not come back.
  t.game.Seconds(2.0);
  backpack->Add(EFruitType::Orange);  // still full: a second sequence
  t.game.Seconds(1.1);
  EXPECT_FALSE(Shown("Notification")) << "the first sequence hides it";
  t.game.Seconds(2.0);
  EXPECT_FALSE(Shown("Notification"));
}

TEST_F(Backpack, AFreedSlotIsFilledAgainBeforeLaterSlotsAndCountsFollowTypes) {
  Load(4, 1);
  backpack->Add(EFruitType::Orange);
  backpack->Add(EFruitType::Apple);
  backpack->Add(EFruitType::Orange);
  EXPECT_EQ(backpack->GetFruitCountByType(EFruitType::Orange), 2);
  // The slots hold orange, apple, orange and one free. The search runs from the back, so slot 3 is
  // emptied and not slot 1. The next fruit takes the first free slot, which is 3 again, and leaves
  // slot 4 as the single Empty one counted at the end.
  EXPECT_TRUE(backpack->Remove(EFruitType::Orange));
  EXPECT_EQ(Types(1), (std::vector<EFruitType>{EFruitType::Orange, EFruitType::Apple, EFruitType::Empty, EFruitType::Empty}))
      << "the last orange goes";
  EXPECT_FALSE(SlotOf(1, 3).object().activeSelf());
  backpack->Add(EFruitType::Pomegrade);
  EXPECT_EQ(SlotOf(1, 3).type, EFruitType::Pomegrade) << "slot 3 again";
  EXPECT_FALSE(backpack->Remove(EFruitType::Empty)) << "free slots are not fruit";
  EXPECT_FALSE(backpack->Remove(EFruitType::Empty));
  EXPECT_EQ(backpack->GetFruitCountByType(EFruitType::Empty), 1);
}

TEST_F(Backpack, RemovalGoesBackToFrontAndHidesEmptyBoxesOnlyWhenPassingThem) {
  Load(2, 2);
  backpack->Add(EFruitType::Orange);
  backpack->Add(EFruitType::Apple);
  backpack->Add(EFruitType::Orange);  // box 2, slot 1
  ASSERT_TRUE(Shown("Content/Box 2"));
  // Box 1 holds orange and apple, box 2 one orange. This call empties box 2 but leaves it visible.
  // The next one starts at the back again, finds box 2 empty, hides it and moves on to box 1,
  // where it passes the apple and takes the orange in slot 1.
  EXPECT_TRUE(backpack->Remove(EFruitType::Orange));
  EXPECT_EQ(Box(2).IsEmpty(), true);
  EXPECT_TRUE(Shown("Content/Box 2")) << "emptied by a removal, still visible";
  EXPECT_EQ(SlotOf(1, 1).type, EFruitType::Orange);
  EXPECT_TRUE(backpack->Remove(EFruitType::Orange));
  EXPECT_FALSE(Shown("Content/Box 2")) << "passed over and hidden";
  EXPECT_EQ(SlotOf(1, 1).type, EFruitType::Empty);
  EXPECT_FALSE(backpack->Remove(EFruitType::Pomegrade)) << "a kind not held";
  EXPECT_EQ(backpack->GetFruitCountByType(EFruitType::Apple), 1);
}

TEST_F(Backpack, CountsOnlyBoxesInUse) {
  Load(2, 1);
  // Adds to the box directly, past the backpack, which would not use box 2 at level 1. The count
  // of 1 below is therefore the fruit in box 1 alone.
  Box(2).Add(EFruitType::Apple);  // a box not in use
  backpack->Add(EFruitType::Apple);
  EXPECT_EQ(backpack->GetFruitCountByType(EFruitType::Apple), 1);
}

TEST_F(Backpack, UpgradeBringsTheNextBoxIntoUseUpToTheMaximum) {
  Load(2, 1);
  backpack->Add(EFruitType::Orange);
  backpack->Add(EFruitType::Orange);
  ASSERT_TRUE(backpack->IsFull());
  // Box 2 must be empty when it joins, or the leftover apple would take up a slot and be counted
  // as carried fruit.
  Box(2).Add(EFruitType::Apple);  // left over, cleared when the box joins
  backpack->Upgrade();
  EXPECT_EQ(game::Profile::instance().backpackLevel, 2);
  ASSERT_EQ(backpack->currentBoxes.size(), 2u);
  EXPECT_TRUE(Box(2).IsEmpty());
  EXPECT_FALSE(Shown("Content/Box 2")) << "shows with its first fruit";
  EXPECT_FALSE(backpack->IsFull());
  backpack->Add(EFruitType::Apple);
  EXPECT_TRUE(Shown("Content/Box 2"));

  backpack->Upgrade();
  EXPECT_EQ(game::Profile::instance().backpackLevel, 3);
  // The level is already 3, the maximum Load sets by default, so neither the level nor the list of
  // boxes may grow.
  backpack->Upgrade();
  EXPECT_EQ(game::Profile::instance().backpackLevel, 3) << "at the maximum nothing changes";
  EXPECT_EQ(backpack->currentBoxes.size(), 3u);
}

TEST_F(Backpack, UpgradeStopsAtTheProfilesMaximumLevel) {
  // A third box exists, but the profile allows only level 2. The limit comes from the profile and
  // not from the number of boxes.
  Load(2, 2, 2);
  backpack->Upgrade();
  EXPECT_EQ(game::Profile::instance().backpackLevel, 2);
  EXPECT_EQ(backpack->currentBoxes.size(), 2u);
}

TEST_F(Backpack, TheContentHidesOnceTheLevelIsCompleteAndTheSignFacesTheView) {
  Load(2, 1);
  backpack->Add(EFruitType::Orange);
  t.Frames(1);
  EXPECT_TRUE(Shown("Content"));
  const engine::Vec3 view = t.Get("Camera").transform().forward();
  // Compares directions, not positions: the sign points the same way as the camera looks. The
  // camera is both pitched and turned, so a sign left at its default rotation would not pass.
  EXPECT_NEAR(glm::distance(t.Get("Player/Backpack/Notification").transform().forward(), view), 0.0f, 1e-5f);
  game::Level::singleton->isCompleted = true;
  // The content is hidden during a frame, so one has to run after the flag is set. Only the
  // Content object is switched off, and the slots keep their types, which is why the orange is
  // still counted.
  t.Frames(1);
  EXPECT_FALSE(Shown("Content"));
  EXPECT_EQ(backpack->GetFruitCountByType(EFruitType::Orange), 1) << "the contents stay";
}

TEST_F(Backpack, ABackpackLevelBeyondTheBoxesUsesEveryBoxAndWarns) {
  // Level 5 is within the profile's maximum of 5 but exceeds the three boxes in the scene. The
  // number in use is cut to 3, and the warning names the backpack's path so that the object can be
  // found.
  Load(2, 5, 5);
  EXPECT_EQ(backpack->currentBoxes.size(), 3u);
  ASSERT_FALSE(t.game.warnings.empty());
  EXPECT_NE(t.game.warnings.back().find("Player/Backpack"), std::string::npos) << t.game.warnings.back();
}

}  // namespace
