/*
 * Picks the next step from a PlaySituation by a fixed order of priorities, with no memory of
 * earlier calls. ChooseNextStep branches on a completed level, then on bottles in hand, and both
 * play branches use helpers that return a list index or kNone. That index becomes the step's
 * target; loose fruit and bills are also pinned by their ground point, because their lists shift
 * between readings. IsStepFinished tests a kept step against a newer reading, and ListsToJudge
 * names the lists that test looks at, so the two must change together.
 */
#include "game/guide/NextStep.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "game/bottling/Money.hpp"

namespace game {

namespace {

constexpr int kNone = -1;

// Left squared because it is only compared: the order is the same without the root. A limit
// compared with it must be squared too.
float DistanceSquared(engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

// A press that is full at the moment still counts here; BestUnloadPress is the one that also asks
// for room.
bool HasPressFor(const PlaySituation& situation, EFruitType type) {
  return std::any_of(situation.presses.begin(), situation.presses.end(),
                     [type](const PressState& press) { return press.type == type && !press.unreachable; });
}

// Bottles of this kind the orders still want beyond those already in hand.
std::int32_t OwedBeyondCarried(const PlaySituation& situation, EFruitType type) {
  // The clamp keeps kinds apart in the total: carrying 5 with 3 open gives 0, where -2 would
  // cancel part of another kind's debt.
  return std::max(0, situation.ordersOpen[KindIndex(type)] - situation.carried[KindIndex(type)]);
}

std::int32_t TotalOwedBeyondCarried(const PlaySituation& situation) {
  std::int32_t total = 0;
  for (EFruitType type : kFruitKinds) total += OwedBeyondCarried(situation, type);
  return total;
}

// Fruit worth carrying: ordered, and a press to take it.
bool IsWanted(const PlaySituation& situation, EFruitType type) { return situation.IsOrdered(type) && HasPressFor(situation, type); }

// The press to unload at: one that takes a kind the backpack holds, ordered kinds first, then
// the kind the backpack holds most of; ties go to the first press.
int BestUnloadPress(const PlaySituation& situation, bool orderedOnly) {
  int best = kNone;
  // Pairs compare left to right, so an ordered kind with 1 fruit in the backpack outranks an
  // unordered kind with 6.
  auto rank = [&](const PressState& press) { return std::pair(situation.IsOrdered(press.type), situation.backpack[KindIndex(press.type)]); };
  for (int i = 0; i < static_cast<int>(situation.presses.size()); ++i) {
    const PressState& press = situation.presses[static_cast<std::size_t>(i)];
    // A press filled to its maximum is passed over, so the answer can be none even with a full
    // backpack.
    if (press.unreachable || !press.AcceptsFruit() || situation.backpack[KindIndex(press.type)] <= 0) continue;
    if (orderedOnly && !situation.IsOrdered(press.type)) continue;
    if (best == kNone || rank(press) > rank(situation.presses[static_cast<std::size_t>(best)])) best = i;
  }
  return best;
}

// The pickup box to empty: ordered kinds only, the one holding most, then the nearest.
int BestPickupBox(const PlaySituation& situation, bool urgentOnly) {
  int best = kNone;
  for (int i = 0; i < static_cast<int>(situation.presses.size()); ++i) {
    const PressState& press = situation.presses[static_cast<std::size_t>(i)];
    if (press.unreachable || press.bottlesWaiting <= 0 || !situation.IsOrdered(press.type)) continue;
    // Urgent: the press has stalled, or what waits there settles the kind's order.
    const bool urgent = press.pickupBoxFull || press.bottlesWaiting >= OwedBeyondCarried(situation, press.type);
    // With 4 owed beyond the hands, 4 waiting bottles are urgent and 3 are not, unless the box is
    // full. Once the hands cover the order the owed count is 0, so even one waiting bottle is
    // urgent.
    if (urgentOnly && !urgent) continue;
    if (best == kNone) {
      best = i;
      continue;
    }
    const PressState& chosen = situation.presses[static_cast<std::size_t>(best)];
    // Distance only separates equal counts: 3 bottles far away beat 2 close by.
    if (press.bottlesWaiting > chosen.bottlesWaiting ||
        (press.bottlesWaiting == chosen.bottlesWaiting &&
         DistanceSquared(press.position, situation.avatar) < DistanceSquared(chosen.position, situation.avatar))) {
      best = i;
    }
  }
  return best;
}

// The entry of `places` nearest the avatar among those `counts` accepts, or none.
template <class Place, class Counts>
int NearestOf(const std::vector<Place>& places, const PlaySituation& situation, Counts counts) {
  int best = kNone;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(places.size()); ++i) {
    const Place& place = places[static_cast<std::size_t>(i)];
    if (!counts(place)) continue;
    const float distance = DistanceSquared(place.position, situation.avatar);
    // Strict, so the earlier of two equally distant entries stays and the choice does not depend
    // on anything but list order.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

int NearestBushWithFruit(const PlaySituation& situation) {
  return NearestOf(situation.bushes, situation, [&](const BushState& bush) {
    return !bush.unreachable && bush.hasFruits && IsWanted(situation, bush.type);
  });
}

int NearestLooseFruit(const PlaySituation& situation) {
  return NearestOf(situation.looseFruits, situation, [&](const LooseFruitState& fruit) { return IsWanted(situation, fruit.type); });
}

// Bills left lying are credited anyway once the level is done; they matter now only when they
// buy the bigger backpack.
bool BillsBuyTheUpgrade(const PlaySituation& situation) {
  // Widened before multiplying so that neither the product nor the sum with dollars is worked out
  // in 32 bits. With a cost of 100 and 80 in hand, the bills lying around must add up to at least
  // 20.
  const std::int64_t lying = std::int64_t{Money::kValue} * static_cast<std::int64_t>(situation.bills.size());
  return situation.hasShop && situation.canUpgrade && !situation.shopUnreachable &&
         std::int64_t{situation.dollars} + lying >= situation.upgradeCost;
}

int NearestBill(const PlaySituation& situation) {
  return NearestOf(situation.bills, situation, [](const auto&) { return true; });
}

// A press that will still turn out bottles the orders want: ordered kind, fruit inside.
int WorkingPress(const PlaySituation& situation) {
  for (int i = 0; i < static_cast<int>(situation.presses.size()); ++i) {
    const PressState& press = situation.presses[static_cast<std::size_t>(i)];
    // A kind whose orders the hands already cover is not worth waiting for. The first match is
    // taken, not the nearest.
    if (!press.unreachable && press.currentAmount > 0 && OwedBeyondCarried(situation, press.type) > 0) return i;
  }
  return kNone;
}

// The zero point is only filler: steps built here are found through their kind and target.
NextStep At(StepKind kind, int target) { return NextStep{kind, target, engine::Vec2(0.0f)}; }

// With bottles in hand the avatar cannot strike: fill the hands where bottles wait or soon
// will, then throw them onto the truck.
NextStep ChooseWhileCarrying(const PlaySituation& situation) {
  // Full hands skip all of this and go straight to the truck.
  if (!situation.carryFull) {
    if (const int box = BestPickupBox(situation, false); box != kNone) return At(StepKind::CollectBottles, box);
    // When the hands cover every order, more fruit or more waiting gains nothing, so delivery
    // follows.
    if (TotalOwedBeyondCarried(situation) > 0) {
      // Ordered kinds only, since the detour is made to get bottles the orders still lack.
      if (const int press = BestUnloadPress(situation, true); press != kNone) return At(StepKind::Unload, press);
      if (const int press = WorkingPress(situation); press != kNone) return At(StepKind::Wait, press);
    }
  }
  if (situation.hasTruck && !situation.truckUnreachable) return At(StepKind::Deliver, kNone);
  return At(StepKind::Wait, kNone);
}

NextStep ChooseEmptyHanded(const PlaySituation& situation) {
  // Spending comes before all other work, as a bigger backpack helps every later trip.
  if (situation.IsUpgradeAffordable() && !situation.shopUnreachable) return At(StepKind::Upgrade, kNone);
  // The walk is made only if all the bills together complete the price; the nearest is then simply
  // the first to fetch. An unreachable shop rules this out as well.
  if (const int bill = NearestBill(situation); bill != kNone && BillsBuyTheUpgrade(situation)) {
    return NextStep{StepKind::CollectBills, bill, situation.bills[static_cast<std::size_t>(bill)].position};
  }
  // Nothing more fits, so unordered kinds may be unloaded too, to free slots. If no press accepts
  // any of it, the choice moves on to the boxes.
  if (situation.backpackFull) {
    if (const int press = BestUnloadPress(situation, false); press != kNone) return At(StepKind::Unload, press);
  }
  // Only urgent boxes interrupt the picking of fruit; the others are tried again below, when no
  // fruit is left to fetch.
  if (const int box = BestPickupBox(situation, true); box != kNone) return At(StepKind::CollectBottles, box);
  if (!situation.backpackFull) {
    // Fruit already on the ground goes before a bush, even a nearer one.
    if (const int fruit = NearestLooseFruit(situation); fruit != kNone) {
      return NextStep{StepKind::Gather, fruit, situation.looseFruits[static_cast<std::size_t>(fruit)].position};
    }
    if (const int bush = NearestBushWithFruit(situation); bush != kNone) return At(StepKind::Harvest, bush);
  }
  // Reached with a partly filled backpack once there is nothing left to pick.
  if (const int press = BestUnloadPress(situation, false); press != kNone) return At(StepKind::Unload, press);
  if (const int box = BestPickupBox(situation, false); box != kNone) return At(StepKind::CollectBottles, box);
  // The target may be kNone, which means waiting on the spot.
  return At(StepKind::Wait, WorkingPress(situation));
}

// Loose fruit may still roll a little; a bill at rest stays where it lies.
constexpr float kSameFruit = 0.5f;
// Both limits are ground distances: a fruit found 0.4 from the point is still the chosen one,
// while a bill 0.1 away is a different bill.
constexpr float kSameBill = 0.05f;

template <class T>
bool HasThingAt(const std::vector<T>& things, engine::Vec2 point, float within) {
  return std::any_of(things.begin(), things.end(),
                     [&](const T& thing) { return DistanceSquared(thing.position, point) <= within * within; });
}

// Covers kNone and an index beyond a list that is empty or shorter now; IsStepFinished takes null
// as the end of the step.
template <class T>
const T* Entry(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

std::string_view StepName(StepKind kind) {
  switch (kind) {
    case StepKind::Harvest: return "harvest";
    case StepKind::Gather: return "gather";
    case StepKind::Unload: return "unload";
    case StepKind::CollectBottles: return "collect bottles";
    case StepKind::Deliver: return "deliver";
    case StepKind::CollectBills: return "collect bills";
    case StepKind::Upgrade: return "upgrade";
    case StepKind::Wait: return "wait";
    case StepKind::Continue: return "continue";
  }
  return "?";
}

NextStep ChooseNextStep(const PlaySituation& situation) {
  // Tested first, so a completed level wins even with bottles still in hand.
  if (situation.levelCompleted) return At(StepKind::Continue, kNone);
  if (situation.bottlesCarried > 0) return ChooseWhileCarrying(situation);
  return ChooseEmptyHanded(situation);
}

bool IsStepFinished(const NextStep& step, const PlaySituation& situation) {
  // Completion ends each step but Continue before any list is looked at.
  if (situation.levelCompleted) return step.kind != StepKind::Continue;
  switch (step.kind) {
    case StepKind::Harvest: {
      const BushState* bush = Entry(situation.bushes, step.target);
      // A bottle in hand ends the harvest, in line with ChooseWhileCarrying, which never picks
      // one.
      return !bush || !bush->hasFruits || situation.backpackFull || situation.bottlesCarried > 0;
    }
    case StepKind::Gather:
      // Looked up by point, because taking another fruit shifts the indices and step.target could
      // then name a different one.
      return situation.backpackFull || !HasThingAt(situation.looseFruits, step.point, kSameFruit);
    case StepKind::Unload: {
      const PressState* press = Entry(situation.presses, step.target);
      return !press || !press->AcceptsFruit() || situation.backpack[KindIndex(press->type)] <= 0;
    }
    case StepKind::CollectBottles: {
      const PressState* press = Entry(situation.presses, step.target);
      return !press || press->bottlesWaiting <= 0 || situation.carryFull;
    }
    case StepKind::Deliver:
      return situation.bottlesCarried <= 0;
    case StepKind::CollectBills:
      return !HasThingAt(situation.bills, step.point, kSameBill);
    case StepKind::Upgrade:
      return !situation.IsUpgradeAffordable();
    case StepKind::Wait:
      return true;
    case StepKind::Continue:
      return false;
  }
  return true;
}

// A list missing here stays empty in a partial reading, and an empty list would make a running
// step look finished.
SituationLists ListsToJudge(const NextStep& step) {
  switch (step.kind) {
    case StepKind::Harvest:
    case StepKind::Unload:
    case StepKind::CollectBottles:
      return {.places = true};
    case StepKind::Gather:
      return {.looseFruits = true};
    case StepKind::CollectBills:
      return {.bills = true};
    case StepKind::Deliver:
    case StepKind::Upgrade:
    case StepKind::Wait:
    case StepKind::Continue:
      return {};
  }
  return SituationLists::All();
}

}  // namespace game
