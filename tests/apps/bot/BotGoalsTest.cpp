// The bot's choice of what to do next, from a view of the level: one table of situations.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BotGoals.hpp"

namespace {

using game::EFruitType;
using juiceyard::bot::BotView;
using juiceyard::bot::ChooseGoal;
using juiceyard::bot::Goal;
using juiceyard::bot::GoalKind;
using juiceyard::bot::GoalName;
using juiceyard::bot::IsGoalFinished;
using juiceyard::bot::KindIndex;

// These numbers are positions in the lists Yard builds, the first two in presses and the next
// three in bushes. The expected targets in both tables use them, so reordering either list means
// changing them too.
constexpr int kOrangePress = 0;
constexpr int kApplePress = 1;
// From the origin the apple bush at (1, 1) is about 1.4 away, the near orange bush at (-3, 0) is 3
// away and the far one at (-8, 0) is 8 away. The apple bush is the closest of all, so a choice by
// distance alone would pick it.
constexpr int kNearAppleBush = 0;
constexpr int kFarOrangeBush = 1;
constexpr int kNearOrangeBush = 2;

// Level 1-like: oranges ordered, an orange and an apple press, bushes of both kinds; the avatar
// empty-handed at the origin, nothing ripe, nothing pressed.
BotView Yard() {
  BotView view;
  // Three is the threshold several rows turn on: 3 oranges carried go to the truck, 3 waiting are
  // collected before a ripe bush is harvested, and 1 waiting is not.
  view.ordersOpen[KindIndex(EFruitType::Orange)] = 3;
  // Both presses start empty with room for 10; rows that need a full press set currentAmount to
  // 10.
  view.presses = {{EFruitType::Orange, 0, 10, 0, false, {0, 6}, false}, {EFruitType::Apple, 0, 10, 0, false, {4, 6}, false}};
  view.bushes = {{EFruitType::Apple, false, {1, 1}, false},
                 {EFruitType::Orange, false, {-8, 0}, false},
                 {EFruitType::Orange, false, {-3, 0}, false}};
  view.hasTruck = true;
  view.hasShop = true;
  // The money rows sit on both sides of this price: 50 dollars lead to the shop, 49 do not.
  view.upgradeCost = 50;
  view.canUpgrade = true;
  return view;
}

// Raises the total and the count of the one kind together, so the two stay in step. Whether the
// hands are full is taken from the caller and not worked out from the count.
void Carry(BotView& view, EFruitType type, int count, bool full) {
  view.bottlesCarried += count;
  view.carried[KindIndex(type)] += count;
  view.carryFull = full;
}

// Can be called more than once on a view: the counts add up, but the last call decides
// backpackFull. Packing 3 apples with false and then 1 orange with true leaves four fruits and a
// full backpack; the other way round it would not be full. The count should be at least 1, since
// backpackEmpty is cleared whatever it is.
void Pack(BotView& view, EFruitType type, int count, bool full) {
  view.backpack[KindIndex(type)] += count;
  view.backpackEmpty = false;
  view.backpackFull = full;
}

// One row: what setUp changes in a fresh yard, and the goal expected from it. The target is a
// position in the list that belongs to the kind, such as presses for Unload, bushes for Harvest
// and looseFruits for Gather, or -1 where the goal has no such place. Wait can have either: a
// press to stand at, or -1.
struct Case {
  std::string situation;
  std::function<void(BotView&)> setUp;
  GoalKind kind;
  int target;
};

// The rows fix the order of preference between goals, so many offer two sensible goals at once and
// expect one of them. A change to ChooseGoal that swaps two preferences shows up as the rows where
// both were possible.
TEST(BotGoals, ChoosesWhatAPlayerWouldDoNext) {
  const Case cases[] = {
      {"full backpack of oranges: the orange press", [](BotView& v) { Pack(v, EFruitType::Orange, 4, true); }, GoalKind::Unload, kOrangePress},
      {"full backpack of apples: the apple press although apples are not ordered",
       [](BotView& v) { Pack(v, EFruitType::Apple, 4, true); }, GoalKind::Unload, kApplePress},
      {"full backpack, both kinds: the ordered kind's press first",
       [](BotView& v) { Pack(v, EFruitType::Apple, 3, false); Pack(v, EFruitType::Orange, 1, true); }, GoalKind::Unload, kOrangePress},
      {"full backpack, its press full: not that press",
       [](BotView& v) { Pack(v, EFruitType::Orange, 4, true); v.presses[kOrangePress].currentAmount = 10; }, GoalKind::Wait, kOrangePress},
      {"hands full of bottles: the truck", [](BotView& v) { Carry(v, EFruitType::Orange, 4, true); }, GoalKind::Deliver, -1},
      {"carrying all the bottles still ordered: the truck", [](BotView& v) { Carry(v, EFruitType::Orange, 3, false); }, GoalKind::Deliver, -1},
      {"carrying some, more waiting in the pickup box: take them first",
       [](BotView& v) { Carry(v, EFruitType::Orange, 1, false); v.presses[kOrangePress].bottlesWaiting = 2; }, GoalKind::CollectBottles, kOrangePress},
      {"carrying some, the press still working on the order: wait at it",
       [](BotView& v) { Carry(v, EFruitType::Orange, 1, false); v.presses[kOrangePress].currentAmount = 5; }, GoalKind::Wait, kOrangePress},
      {"carrying some, nothing more coming: the truck", [](BotView& v) { Carry(v, EFruitType::Orange, 1, false); }, GoalKind::Deliver, -1},
      {"enough money for a bigger backpack: the shop", [](BotView& v) { v.dollars = 50; }, GoalKind::Upgrade, -1},
      {"one dollar short: no shop, nothing else to do", [](BotView& v) { v.dollars = 49; }, GoalKind::Wait, -1},
      {"the biggest backpack already: no shop", [](BotView& v) { v.dollars = 500; v.canUpgrade = false; }, GoalKind::Wait, -1},
      {"money but bottles in hand: deliver first",
       [](BotView& v) { v.dollars = 50; Carry(v, EFruitType::Orange, 4, true); }, GoalKind::Deliver, -1},
      {"nothing ripe, nothing pressed: stand and wait", [](BotView&) {}, GoalKind::Wait, -1},
      {"the press working, nothing ripe: wait at its pickup box",
       [](BotView& v) { v.presses[kOrangePress].currentAmount = 3; }, GoalKind::Wait, kOrangePress},
      {"ripe oranges: the nearest orange bush",
       [](BotView& v) { v.bushes[kFarOrangeBush].hasFruits = v.bushes[kNearOrangeBush].hasFruits = true; }, GoalKind::Harvest, kNearOrangeBush},
      {"ripe apples nearer than oranges: the ordered oranges",
       [](BotView& v) { v.bushes[kNearAppleBush].hasFruits = v.bushes[kFarOrangeBush].hasFruits = true; }, GoalKind::Harvest, kFarOrangeBush},
      {"only unordered apples ripe: leave them", [](BotView& v) { v.bushes[kNearAppleBush].hasFruits = true; }, GoalKind::Wait, -1},
      {"the nearest orange bush out of reach: the other one",
       [](BotView& v) {
         // Both orange bushes are ripe, as in the row that expects the nearest one, so the
         // unreachable flag alone moves the choice from bush 2 to bush 1.
         v.bushes[kFarOrangeBush].hasFruits = v.bushes[kNearOrangeBush].hasFruits = true;
         v.bushes[kNearOrangeBush].unreachable = true;
       },
       GoalKind::Harvest, kFarOrangeBush},
      {"a fruit lying out of the backpack's pull: gather it",
       [](BotView& v) { v.bushes[kNearOrangeBush].hasFruits = true; v.looseFruits = {{EFruitType::Orange, {-2, 2}}}; }, GoalKind::Gather, 0},
      {"some oranges, no bush ripe: unload what there is",
       [](BotView& v) { Pack(v, EFruitType::Orange, 2, false); }, GoalKind::Unload, kOrangePress},
      {"the pickup box full, the press stalled: empty it before harvesting",
       [](BotView& v) {
         // The ripe bush makes harvesting a real alternative; without it the row would not show
         // that the full pickup box comes first.
         v.bushes[kNearOrangeBush].hasFruits = true;
         v.presses[kOrangePress].bottlesWaiting = 6;
         v.presses[kOrangePress].pickupBoxFull = true;
       },
       GoalKind::CollectBottles, kOrangePress},
      {"one bottle waiting and oranges ripe: harvest first",
       [](BotView& v) { v.bushes[kNearOrangeBush].hasFruits = true; v.presses[kOrangePress].bottlesWaiting = 1; }, GoalKind::Harvest, kNearOrangeBush},
      {"the waiting bottles settle the order: take them",
       [](BotView& v) { v.bushes[kNearOrangeBush].hasFruits = true; v.presses[kOrangePress].bottlesWaiting = 3; }, GoalKind::CollectBottles, kOrangePress},
      {"the level complete: continue", [](BotView& v) { v.levelCompleted = true; Carry(v, EFruitType::Orange, 2, false); }, GoalKind::Continue, -1},
  };
  for (const Case& c : cases) {
    // Each row gets its own yard, because Carry and Pack add to what is there and would otherwise
    // pile up from row to row.
    BotView view = Yard();
    c.setUp(view);
    const Goal goal = ChooseGoal(view);
    // Comparing names instead of enum values makes a failure readable, and the situation text
    // tells which row it was. EXPECT lets the remaining rows run after a failure.
    EXPECT_EQ(GoalName(goal.kind), GoalName(c.kind)) << c.situation;
    EXPECT_EQ(goal.target, c.target) << c.situation;
  }
}

TEST(BotGoals, AGoalRunsUntilItsWorkIsDone) {
  // The goals are written by hand and not taken from ChooseGoal, so a change in what the bot
  // prefers does not disturb this table. The goal's last member is a position; only the gather
  // rows fill it in, with the place where the fruit lay.
  struct Finish {
    std::string situation;
    Goal goal;
    std::function<void(BotView&)> setUp;
    bool finished;
  };
  // Two pairs need care. An upgrade counts as running while the money covers the price of 50, so
  // 60 dollars keep it going and 10 end it. In the gather pair the fruit has moved from x -2 to
  // -2.1 and must still be recognised as the same one, so an exact comparison of positions would
  // fail that row.
  const Finish cases[] = {
      {"harvest while the bush has fruit", {GoalKind::Harvest, kNearOrangeBush, {}}, [](BotView& v) { v.bushes[kNearOrangeBush].hasFruits = true; }, false},
      {"harvest of a bare bush", {GoalKind::Harvest, kNearOrangeBush, {}}, [](BotView&) {}, true},
      {"harvest with the backpack full", {GoalKind::Harvest, kNearOrangeBush, {}},
       [](BotView& v) { v.bushes[kNearOrangeBush].hasFruits = true; Pack(v, EFruitType::Orange, 4, true); }, true},
      {"unload while oranges are left", {GoalKind::Unload, kOrangePress, {}}, [](BotView& v) { Pack(v, EFruitType::Orange, 1, false); }, false},
      {"unload with no oranges left", {GoalKind::Unload, kOrangePress, {}}, [](BotView& v) { Pack(v, EFruitType::Apple, 1, false); }, true},
      {"unload into a full press", {GoalKind::Unload, kOrangePress, {}},
       [](BotView& v) { Pack(v, EFruitType::Orange, 1, false); v.presses[kOrangePress].currentAmount = 10; }, true},
      {"collect while bottles wait", {GoalKind::CollectBottles, kOrangePress, {}}, [](BotView& v) { v.presses[kOrangePress].bottlesWaiting = 1; }, false},
      {"collect with full hands", {GoalKind::CollectBottles, kOrangePress, {}},
       [](BotView& v) { v.presses[kOrangePress].bottlesWaiting = 1; Carry(v, EFruitType::Orange, 4, true); }, true},
      {"deliver while carrying", {GoalKind::Deliver, -1, {}}, [](BotView& v) { Carry(v, EFruitType::Orange, 1, false); }, false},
      {"deliver with empty hands", {GoalKind::Deliver, -1, {}}, [](BotView&) {}, true},
      {"upgrade while affordable", {GoalKind::Upgrade, -1, {}}, [](BotView& v) { v.dollars = 60; }, false},
      {"upgrade once bought", {GoalKind::Upgrade, -1, {}}, [](BotView& v) { v.dollars = 10; }, true},
      {"gather while the fruit lies there", {GoalKind::Gather, 0, {-2, 2}}, [](BotView& v) { v.looseFruits = {{EFruitType::Orange, {-2.1f, 2}}}; }, false},
      {"gather once it flew in", {GoalKind::Gather, 0, {-2, 2}}, [](BotView&) {}, true},
      {"any goal but continue once the level is complete", {GoalKind::Deliver, -1, {}},
       [](BotView& v) { Carry(v, EFruitType::Orange, 1, false); v.levelCompleted = true; }, true},
  };
  for (const Finish& c : cases) {
    // The goal stays as it was when chosen while the view has moved on, which is how a running
    // goal meets a changed level.
    BotView view = Yard();
    c.setUp(view);
    EXPECT_EQ(IsGoalFinished(c.goal, view), c.finished) << c.situation;
  }
}

}  // namespace
