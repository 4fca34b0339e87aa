// The money counter and the backpack counter of the overlay.
#include <algorithm>

#include <gtest/gtest.h>

#include "UiTestWorld.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/Profile.hpp"
#include "game/player/PlayerBackpack.hpp"

namespace {

using game::EFruitType;

// Long enough for the money counter to count up to a new total.
constexpr int kCountUpFrames = 40;

// Loads the standard level and reads the overlay's slots by index, in the order in which the panel
// holds them.
class Counters : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(w.Load()); }
  game::Level& level() { return *game::Level::singleton; }
  game::PlayerBackpack& backpack() { return w.Component<game::PlayerBackpack>("Player/Backpack"); }
  engine::Object& slots() { return w.Get("Overlay/HUD/Fruits/Content"); }
  // A missing slot makes at() throw, so the test fails there instead of reading past the end.
  std::string CountOf(int slot) { return slots().children().at(static_cast<std::size_t>(slot))->Find("Count")->GetComponent<engine::Text>()->text; }
  std::string IconOf(int slot) {
    return slots().children().at(static_cast<std::size_t>(slot))->Find("Icon")->GetComponent<engine::Image>()->sprite.asset->name();
  }
  // Fruit reaching the backpack, as the fruit itself does it.
  void Collect(EFruitType type) {
    backpack().Add(type);
    // Keeps each kind once, in order of first collection: Apple, Orange, Orange, Apple gives
    // Apple, Orange.
    if (std::find(level().pickedFruits.begin(), level().pickedFruits.end(), type) == level().pickedFruits.end()) {
      level().pickedFruits.push_back(type);
    }
  }

  testing_support::UiTestWorld w{"counters"};
};

TEST_F(Counters, MoneyShowsTheProfilesDollarsInPlainDigits) {
  // The same counter goes through all four totals, so it must also come down, from 12345 to -20,
  // within the 40 frames.
  for (int dollars : {0, 7, 12345, -20}) {
    game::Profile::instance().dollars = dollars;
    w.Frames(kCountUpFrames);
    EXPECT_EQ(w.Component<engine::Text>("Overlay/HUD/Money/Dollars").text, std::to_string(dollars));
  }
  EXPECT_TRUE(w.Get("Overlay/HUD/Money").activeInHierarchy());
}

TEST_F(Counters, BeforeTheFirstFruitThePanelShowsWithNoSlots) {
  EXPECT_TRUE(w.Get("Overlay/HUD/Fruits").activeInHierarchy());
  EXPECT_TRUE(slots().children().empty());
}

TEST_F(Counters, SlotsFollowFirstCollectionAndAnUnloadedKindKeepsItsSlotAtZero) {
  Collect(EFruitType::Apple);
  w.Frames(1);
  Collect(EFruitType::Orange);
  Collect(EFruitType::Orange);
  Collect(EFruitType::Apple);
  w.Frames(1);
  // Four fruits of two kinds make two slots; repeats raise a slot's count instead of adding
  // another.
  ASSERT_EQ(slots().children().size(), 2u);
  EXPECT_EQ(IconOf(0), "fruit_apple") << "apple came first, though Orange sorts before it";
  EXPECT_EQ(CountOf(0), "2");
  EXPECT_EQ(IconOf(1), "fruit_orange");
  EXPECT_EQ(CountOf(1), "2");
  // Kept to compare identity later: a slot that was destroyed and made again would show the right
  // count but be a different object.
  const engine::Object* firstSlot = slots().children()[0];

  // Each call takes out one fruit, so two of them bring the apples from 2 to 0.
  ASSERT_TRUE(backpack().Remove(EFruitType::Apple));
  ASSERT_TRUE(backpack().Remove(EFruitType::Apple));
  w.Frames(1);
  ASSERT_EQ(slots().children().size(), 2u);
  EXPECT_EQ(slots().children()[0], firstSlot) << "slots are not rebuilt";
  EXPECT_EQ(CountOf(0), "0");
  EXPECT_EQ(CountOf(1), "2");
  EXPECT_TRUE(slots().children()[0]->activeInHierarchy());
  EXPECT_FALSE(w.Get("Overlay/Templates").activeSelf()) << "the template stays in its hidden store";
}

TEST_F(Counters, BothPanelsHideOnceTheLevelIsComplete) {
  Collect(EFruitType::Orange);
  w.Frames(1);
  level().bottleCosts.front()->amount = 0;  // the level completes on its next frame
  // One frame completes the level, and a second leaves the panels time to react.
  w.Frames(2);
  ASSERT_TRUE(level().isCompleted);
  EXPECT_FALSE(w.Get("Overlay/HUD/Money").activeInHierarchy());
  EXPECT_FALSE(w.Get("Overlay/HUD/Fruits").activeInHierarchy());
  game::Profile::instance().dollars = 99;
  // A new total is given its full time to count up, so a panel that reappears when the money
  // changes would be caught, and the hidden text can reach 99.
  w.Frames(kCountUpFrames);
  EXPECT_FALSE(w.Get("Overlay/HUD/Money").activeInHierarchy()) << "and stay hidden";
  EXPECT_EQ(w.Component<engine::Text>("Overlay/HUD/Money/Dollars").text, "99") << "the text is still written";
}

}  // namespace
