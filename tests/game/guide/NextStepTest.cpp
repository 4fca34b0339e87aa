// The choice of the next step, from the situation of the level: one table of situations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/guide/NextStep.hpp"

namespace {

using game::EFruitType;
using game::PlaySituation;
using game::ChooseNextStep;
using game::NextStep;
using game::StepKind;
using game::StepName;
using game::IsStepFinished;
using game::KindIndex;

// Positions in the lists that Yard fills. The cases use them both to change the yard and as
// expected targets, so they must follow the order there.
constexpr int kOrangePress = 0;
constexpr int kApplePress = 1;
// From the avatar at the origin the apple bush is about 1.4 away and the orange bushes 8 and 3, so
// choosing by distance alone would pick the kind nobody ordered.
constexpr int kNearAppleBush = 0;
constexpr int kFarOrangeBush = 1;
constexpr int kNearOrangeBush = 2;

// Level 1-like: oranges ordered, an orange and an apple press, bushes of both kinds; the avatar
// empty-handed at the origin, nothing ripe, nothing pressed.
PlaySituation Yard() {
  PlaySituation view;
  // Three open bottles is the number the cases play on: carrying 3 settles the order, carrying 1
  // leaves room for more.
  view.ordersOpen[KindIndex(EFruitType::Orange)] = 3;
  // Both presses start empty with room for 10, so a case fills one by setting its currentAmount to
  // 10.
  view.presses = {{EFruitType::Orange, 0, 10, 0, false, {0, 6}, false}, {EFruitType::Apple, 0, 10, 0, false, {4, 6}, false}};
  view.bushes = {{EFruitType::Apple, false, {1, 1}, false},
                 {EFruitType::Orange, false, {-8, 0}, false},
                 {EFruitType::Orange, false, {-3, 0}, false}};
  view.hasTruck = true;
  view.hasShop = true;
  // The cases set the money around this price: 50 is enough for the shop and 49 is not.
  view.upgradeCost = 50;
  view.canUpgrade = true;
  return view;
}

// Raises the total and the count per kind together, so the two agree as they would in play.
// Whether the hands are full is up to the caller; it is not worked out from the count.
void Carry(PlaySituation& view, EFruitType type, int count, bool full) {
  view.bottlesCarried += count;
  view.carried[KindIndex(type)] += count;
  view.carryFull = full;
}

// Calls add up, but the last one decides backpackFull. A case with two kinds therefore passes
// false first and true with the second.
void Pack(PlaySituation& view, EFruitType type, int count, bool full) {
  view.backpack[KindIndex(type)] += count;
  view.backpackEmpty = false;
  view.backpackFull = full;
}

// `target` is a position in the list that the step's kind refers to: presses, bushes, loose fruits
// or bills. It is -1 when the step leads to no entry of a list.
struct Case {
  std::string situation;
  std::function<void(PlaySituation&)> setUp;
  StepKind kind;
  int target;
};

// Each row states only how it differs from Yard, and together they fix which need wins when
// several are open. A completed level beats bottles in hand, full hands beat the shop and the
// bills, and bottles that settle the order beat a ripe bush, while a single waiting bottle does
// not.
TEST(NextStep, ChoosesWhatAPlayerWouldDoNext) {
  // The money rows bracket the worth of two bills: 46 dollars with them reach the price of 50, 44
  // do not. The nearer bill, at (5, 1), is the target, although it stands second in the list. Near
  // the top of the range, 2147483646 plus the bills must reach 2147483649, which is more than an
  // int can hold, so the sum has to be formed in a wider type.
  const Case cases[] = {
      {"full backpack of oranges: the orange press", [](PlaySituation& v) { Pack(v, EFruitType::Orange, 4, true); }, StepKind::Unload, kOrangePress},
      {"full backpack of apples: the apple press although apples are not ordered",
       [](PlaySituation& v) { Pack(v, EFruitType::Apple, 4, true); }, StepKind::Unload, kApplePress},
      {"full backpack, both kinds: the ordered kind's press first",
       [](PlaySituation& v) { Pack(v, EFruitType::Apple, 3, false); Pack(v, EFruitType::Orange, 1, true); }, StepKind::Unload, kOrangePress},
      {"full backpack, its press full: not that press",
       [](PlaySituation& v) { Pack(v, EFruitType::Orange, 4, true); v.presses[kOrangePress].currentAmount = 10; }, StepKind::Wait, kOrangePress},
      {"hands full of bottles: the truck", [](PlaySituation& v) { Carry(v, EFruitType::Orange, 4, true); }, StepKind::Deliver, -1},
      {"carrying all the bottles still ordered: the truck", [](PlaySituation& v) { Carry(v, EFruitType::Orange, 3, false); }, StepKind::Deliver, -1},
      {"carrying some, more waiting in the pickup box: take them first",
       [](PlaySituation& v) { Carry(v, EFruitType::Orange, 1, false); v.presses[kOrangePress].bottlesWaiting = 2; }, StepKind::CollectBottles, kOrangePress},
      {"carrying some, the press still working on the order: wait at it",
       [](PlaySituation& v) { Carry(v, EFruitType::Orange, 1, false); v.presses[kOrangePress].currentAmount = 5; }, StepKind::Wait, kOrangePress},
      {"carrying some, nothing more coming: the truck", [](PlaySituation& v) { Carry(v, EFruitType::Orange, 1, false); }, StepKind::Deliver, -1},
      {"enough money for a bigger backpack: the shop", [](PlaySituation& v) { v.dollars = 50; }, StepKind::Upgrade, -1},
      {"one dollar short: no shop, nothing else to do", [](PlaySituation& v) { v.dollars = 49; }, StepKind::Wait, -1},
      {"the biggest backpack already: no shop", [](PlaySituation& v) { v.dollars = 500; v.canUpgrade = false; }, StepKind::Wait, -1},
      {"money but bottles in hand: deliver first",
       [](PlaySituation& v) { v.dollars = 50; Carry(v, EFruitType::Orange, 4, true); }, StepKind::Deliver, -1},
      {"nothing ripe, nothing pressed: stand and wait", [](PlaySituation&) {}, StepKind::Wait, -1},
      {"the press working, nothing ripe: wait at its pickup box",
       [](PlaySituation& v) { v.presses[kOrangePress].currentAmount = 3; }, StepKind::Wait, kOrangePress},
      {"ripe oranges: the nearest orange bush",
       [](PlaySituation& v) { v.bushes[kFarOrangeBush].hasFruits = v.bushes[kNearOrangeBush].hasFruits = true; }, StepKind::Harvest, kNearOrangeBush},
      {"ripe apples nearer than oranges: the ordered oranges",
       [](PlaySituation& v) { v.bushes[kNearAppleBush].hasFruits = v.bushes[kFarOrangeBush].hasFruits = true; }, StepKind::Harvest, kFarOrangeBush},
      {"only unordered apples ripe: leave them", [](PlaySituation& v) { v.bushes[kNearAppleBush].hasFruits = true; }, StepKind::Wait, -1},
      {"the nearest orange bush out of reach: the other one",
       [](PlaySituation& v) {
         // Both orange bushes are ripe, so the one 3 away would win over the one 8 away. Only the
         // unreachable flag sends the avatar to the far one.
         v.bushes[kFarOrangeBush].hasFruits = v.bushes[kNearOrangeBush].hasFruits = true;
         v.bushes[kNearOrangeBush].unreachable = true;
       },
       StepKind::Harvest, kFarOrangeBush},
      {"a fruit lying out of the backpack's pull: gather it",
       [](PlaySituation& v) { v.bushes[kNearOrangeBush].hasFruits = true; v.looseFruits = {{EFruitType::Orange, {-2, 2}}}; }, StepKind::Gather, 0},
      {"some oranges, no bush ripe: unload what there is",
       [](PlaySituation& v) { Pack(v, EFruitType::Orange, 2, false); }, StepKind::Unload, kOrangePress},
      {"the pickup box full, the press stalled: empty it before harvesting",
       [](PlaySituation& v) {
         // The ripe bush gives the avatar something else to do, so the row shows that the full box
         // comes first and is not chosen merely for want of other work.
         v.bushes[kNearOrangeBush].hasFruits = true;
         v.presses[kOrangePress].bottlesWaiting = 6;
         v.presses[kOrangePress].pickupBoxFull = true;
       },
       StepKind::CollectBottles, kOrangePress},
      {"one bottle waiting and oranges ripe: harvest first",
       [](PlaySituation& v) { v.bushes[kNearOrangeBush].hasFruits = true; v.presses[kOrangePress].bottlesWaiting = 1; }, StepKind::Harvest, kNearOrangeBush},
      {"the waiting bottles settle the order: take them",
       [](PlaySituation& v) { v.bushes[kNearOrangeBush].hasFruits = true; v.presses[kOrangePress].bottlesWaiting = 3; }, StepKind::CollectBottles, kOrangePress},
      {"bills lying that buy the bigger backpack: pick them up",
       [](PlaySituation& v) { v.dollars = 46; v.bills = {{{6, 2}}, {{5, 1}}}; }, StepKind::CollectBills, 1},
      {"bills lying that buy it near the top of the money's range",
       [](PlaySituation& v) { v.dollars = 2147483646; v.upgradeCost = 2147483649; v.bills = {{{6, 2}}, {{5, 1}}}; }, StepKind::CollectBills, 1},
      {"bills lying that do not buy it: leave them for the level's end",
       [](PlaySituation& v) { v.dollars = 44; v.bills = {{{6, 2}}, {{5, 1}}}; v.bushes[kNearOrangeBush].hasFruits = true; }, StepKind::Harvest, kNearOrangeBush},
      {"bills lying with the biggest backpack: leave them",
       [](PlaySituation& v) { v.dollars = 60; v.canUpgrade = false; v.bills = {{{6, 2}}}; }, StepKind::Wait, -1},
      {"bills lying, bottles in hand: deliver first",
       [](PlaySituation& v) { v.dollars = 48; v.bills = {{{6, 2}}}; Carry(v, EFruitType::Orange, 4, true); }, StepKind::Deliver, -1},
      {"the level complete: continue", [](PlaySituation& v) { v.levelCompleted = true; Carry(v, EFruitType::Orange, 2, false); }, StepKind::Continue, -1},
  };
  for (const Case& c : cases) {
    // A fresh yard for each row keeps one case's changes out of the next.
    PlaySituation view = Yard();
    c.setUp(view);
    const NextStep goal = ChooseNextStep(view);
    // Kinds are compared by name, so a failure shows the step in words instead of a number.
    EXPECT_EQ(StepName(goal.kind), StepName(c.kind)) << c.situation;
    EXPECT_EQ(goal.target, c.target) << c.situation;
  }
}

// A goal chosen earlier, held against a later situation: `setUp` makes that situation and
// `finished` says whether the goal is over in it. The goal's third member is the place of the
// thing it was chosen for.
struct Finish {
  std::string situation;
  NextStep goal;
  std::function<void(PlaySituation&)> setUp;
  bool finished;
};

// Shared by the two tests below, so that both judge the same goals and expect the same answers. A
// goal ends when its work is done or when it can't go on: unloading stops with no oranges left,
// but also at a full press, and collecting stops with full hands even though a bottle still waits.
std::vector<Finish> FinishCases() {
  // Gather and CollectBills recognise their thing by place, not by list position, because the list
  // closes up when something is taken. A fruit that moved from (-2, 2) to (-2.1, 2) is still the
  // same one. A bill at (6.3, 2) is not the one from (6, 2), although it now stands at position 0,
  // so that goal is finished.
  return {
      {"harvest while the bush has fruit", {StepKind::Harvest, kNearOrangeBush, {}}, [](PlaySituation& v) { v.bushes[kNearOrangeBush].hasFruits = true; }, false},
      {"harvest of a bare bush", {StepKind::Harvest, kNearOrangeBush, {}}, [](PlaySituation&) {}, true},
      {"harvest with the backpack full", {StepKind::Harvest, kNearOrangeBush, {}},
       [](PlaySituation& v) { v.bushes[kNearOrangeBush].hasFruits = true; Pack(v, EFruitType::Orange, 4, true); }, true},
      {"unload while oranges are left", {StepKind::Unload, kOrangePress, {}}, [](PlaySituation& v) { Pack(v, EFruitType::Orange, 1, false); }, false},
      {"unload with no oranges left", {StepKind::Unload, kOrangePress, {}}, [](PlaySituation& v) { Pack(v, EFruitType::Apple, 1, false); }, true},
      {"unload into a full press", {StepKind::Unload, kOrangePress, {}},
       [](PlaySituation& v) { Pack(v, EFruitType::Orange, 1, false); v.presses[kOrangePress].currentAmount = 10; }, true},
      {"collect while bottles wait", {StepKind::CollectBottles, kOrangePress, {}}, [](PlaySituation& v) { v.presses[kOrangePress].bottlesWaiting = 1; }, false},
      {"collect with full hands", {StepKind::CollectBottles, kOrangePress, {}},
       [](PlaySituation& v) { v.presses[kOrangePress].bottlesWaiting = 1; Carry(v, EFruitType::Orange, 4, true); }, true},
      {"deliver while carrying", {StepKind::Deliver, -1, {}}, [](PlaySituation& v) { Carry(v, EFruitType::Orange, 1, false); }, false},
      {"deliver with empty hands", {StepKind::Deliver, -1, {}}, [](PlaySituation&) {}, true},
      {"upgrade while affordable", {StepKind::Upgrade, -1, {}}, [](PlaySituation& v) { v.dollars = 60; }, false},
      {"upgrade once bought", {StepKind::Upgrade, -1, {}}, [](PlaySituation& v) { v.dollars = 10; }, true},
      {"gather while the fruit lies there", {StepKind::Gather, 0, {-2, 2}}, [](PlaySituation& v) { v.looseFruits = {{EFruitType::Orange, {-2.1f, 2}}}; }, false},
      {"collect a bill while it lies there", {StepKind::CollectBills, 0, {6, 2}}, [](PlaySituation& v) { v.bills = {{{6, 2}}}; }, false},
      {"collect a bill once drawn in, another lying close by", {StepKind::CollectBills, 0, {6, 2}},
       [](PlaySituation& v) { v.bills = {{{6.3f, 2}}}; }, true},
      {"gather once it flew in", {StepKind::Gather, 0, {-2, 2}}, [](PlaySituation&) {}, true},
      {"any goal but continue once the level is complete", {StepKind::Deliver, -1, {}},
       [](PlaySituation& v) { Carry(v, EFruitType::Orange, 1, false); v.levelCompleted = true; }, true},
  };
}

TEST(NextStep, AStepRunsUntilItsWorkIsDone) {
  for (const Finish& c : FinishCases()) {
    // The goal is taken from the row and not chosen by ChooseNextStep, so this test doesn't depend
    // on the order of choice checked above.
    PlaySituation view = Yard();
    c.setUp(view);
    EXPECT_EQ(IsStepFinished(c.goal, view), c.finished) << c.situation;
  }
}

// A step is judged on the lists it names alone, so a reader may leave the others unread.
TEST(NextStep, AStepIsJudgedOnTheListsItNames) {
  for (const Finish& c : FinishCases()) {
    PlaySituation view = Yard();
    c.setUp(view);
    // The answer depends on the goal alone, so a caller can ask which lists to read before it has
    // read any of them.
    const game::SituationLists lists = game::ListsToJudge(c.goal);
    // One flag covers bushes and presses together. Counts such as carried bottles, backpack
    // contents and money are no lists and stay filled in either way.
    if (!lists.places) {
      view.bushes.clear();
      view.presses.clear();
    }
    if (!lists.looseFruits) view.looseFruits.clear();
    if (!lists.bills) view.bills.clear();
    // The expected answer is the same as with all lists filled. A goal that used a list without
    // naming it would find it empty here, and its row could come out differently.
    EXPECT_EQ(IsStepFinished(c.goal, view), c.finished) << c.situation;
  }
}

}  // namespace
