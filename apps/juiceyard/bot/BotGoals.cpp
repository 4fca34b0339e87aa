/*
 * Chooses the bot's next goal from one reading of the scene and tells when a goal is over, keeping
 * no state between calls. ChooseGoal splits on whether bottles are in hand, then tries its options
 * in a fixed order where the first match wins. The searches scan the view's lists and return an
 * index or kNone, which becomes the goal's target. IsGoalFinished looks bushes and presses up by
 * that index in the view it is given, so those lists must keep their order between views; loose
 * fruit is matched by position instead.
 */
#include "BotGoals.hpp"

#include <algorithm>
#include <limits>

namespace juiceyard::bot {

namespace {

// Means both "nothing found" from a search and "no target" in a goal; Entry turns it into null.
constexpr int kNone = -1;

// Squared distances rank the same as real ones and spare the square root, but a limit compared
// with them must be squared too.
float DistanceSquared(engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

// An unreachable press counts as no press, so through IsWanted the bushes and loose fruit of its
// kind are passed over as well.
bool HasPressFor(const BotView& view, EFruitType type) {
  return std::any_of(view.presses.begin(), view.presses.end(),
                     [type](const PressView& press) { return press.type == type && !press.unreachable; });
}

// Bottles of this kind the orders still want beyond those already in hand.
std::int32_t OwedBeyondCarried(const BotView& view, EFruitType type) {
  // Clamped per kind so that a surplus of one cannot hide a shortage of another in the total: 3
  // ordered with 5 carried gives 0, not -2.
  return std::max(0, view.ordersOpen[KindIndex(type)] - view.carried[KindIndex(type)]);
}

std::int32_t TotalOwedBeyondCarried(const BotView& view) {
  std::int32_t total = 0;
  for (EFruitType type : kFruitKinds) total += OwedBeyondCarried(view, type);
  return total;
}

// Fruit worth carrying: ordered, and a press to take it.
bool IsWanted(const BotView& view, EFruitType type) { return view.IsOrdered(type) && HasPressFor(view, type); }

// The press to unload at: one that takes a kind the backpack holds, ordered kinds first, then
// the kind the backpack holds most of; ties go to the first press.
int BestUnloadPress(const BotView& view, bool orderedOnly) {
  int best = kNone;
  // Pairs compare their first part first, so an ordered kind with 1 fruit (true, 1) outranks an
  // unordered kind with 9 (false, 9).
  auto rank = [&](const PressView& press) { return std::pair(view.IsOrdered(press.type), view.backpack[KindIndex(press.type)]); };
  for (int i = 0; i < static_cast<int>(view.presses.size()); ++i) {
    const PressView& press = view.presses[static_cast<std::size_t>(i)];
    if (press.unreachable || !press.AcceptsFruit() || view.backpack[KindIndex(press.type)] <= 0) continue;
    if (orderedOnly && !view.IsOrdered(press.type)) continue;
    if (best == kNone || rank(press) > rank(view.presses[static_cast<std::size_t>(best)])) best = i;
  }
  return best;
}

// The pickup box to empty: ordered kinds only, the one holding most, then the nearest.
int BestPickupBox(const BotView& view, bool urgentOnly) {
  int best = kNone;
  for (int i = 0; i < static_cast<int>(view.presses.size()); ++i) {
    const PressView& press = view.presses[static_cast<std::size_t>(i)];
    if (press.unreachable || press.bottlesWaiting <= 0 || !view.IsOrdered(press.type)) continue;
    // Urgent: the press has stalled, or what waits there settles the kind's order.
    const bool urgent = press.pickupBoxFull || press.bottlesWaiting >= OwedBeyondCarried(view, press.type);
    // With 5 ordered and 2 carried, 3 are owed: 3 waiting bottles are urgent, 2 are not unless the
    // box is full.
    if (urgentOnly && !urgent) continue;
    if (best == kNone) {
      best = i;
      continue;
    }
    const PressView& chosen = view.presses[static_cast<std::size_t>(best)];
    if (press.bottlesWaiting > chosen.bottlesWaiting ||
        (press.bottlesWaiting == chosen.bottlesWaiting &&
         DistanceSquared(press.position, view.avatar) < DistanceSquared(chosen.position, view.avatar))) {
      best = i;
    }
  }
  return best;
}

int NearestBushWithFruit(const BotView& view) {
  int best = kNone;
  // Starting at the largest float lets the first bush that passes the filter become the best so
  // far.
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(view.bushes.size()); ++i) {
    const BushView& bush = view.bushes[static_cast<std::size_t>(i)];
    if (bush.unreachable || !bush.hasFruits || !IsWanted(view, bush.type)) continue;
    const float distance = DistanceSquared(bush.position, view.avatar);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

int NearestLooseFruit(const BotView& view) {
  int best = kNone;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(view.looseFruits.size()); ++i) {
    const LooseFruitView& fruit = view.looseFruits[static_cast<std::size_t>(i)];
    if (!IsWanted(view, fruit.type)) continue;
    const float distance = DistanceSquared(fruit.position, view.avatar);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// A press that will still turn out bottles the orders want: ordered kind, fruit inside.
int WorkingPress(const BotView& view) {
  // Takes the first match in list order, not the nearest. A press working on a kind already
  // covered by the bottles in hand is not worth waiting for.
  for (int i = 0; i < static_cast<int>(view.presses.size()); ++i) {
    const PressView& press = view.presses[static_cast<std::size_t>(i)];
    if (!press.unreachable && press.currentAmount > 0 && OwedBeyondCarried(view, press.type) > 0) return i;
  }
  return kNone;
}

Goal At(GoalKind kind, int target) { return Goal{kind, target, engine::Vec2(0.0f)}; }

// With bottles in hand the avatar cannot strike: fill the hands where bottles wait or soon
// will, then throw them onto the truck.
Goal ChooseWhileCarrying(const BotView& view) {
  // Full hands skip all of this and go to the truck.
  if (!view.carryFull) {
    if (const int box = BestPickupBox(view, false); box != kNone) return At(GoalKind::CollectBottles, box);
    if (TotalOwedBeyondCarried(view) > 0) {
      // Ordered kinds only: unloading others would delay the delivery without filling an order.
      if (const int press = BestUnloadPress(view, true); press != kNone) return At(GoalKind::Unload, press);
      if (const int press = WorkingPress(view); press != kNone) return At(GoalKind::Wait, press);
    }
  }
  if (view.hasTruck && !view.truckUnreachable) return At(GoalKind::Deliver, kNone);
  // A wait without a target: no truck can be reached, and nothing better was found.
  return At(GoalKind::Wait, kNone);
}

Goal ChooseEmptyHanded(const BotView& view) {
  if (view.IsUpgradeAffordable() && !view.shopUnreachable) return At(GoalKind::Upgrade, kNone);
  if (view.backpackFull) {
    // A full backpack rules out gathering, so emptying it comes first. If no press takes its
    // fruit, the choice falls through to the bottles.
    if (const int press = BestUnloadPress(view, false); press != kNone) return At(GoalKind::Unload, press);
  }
  // Only urgent boxes interrupt picking; the others get their turn below, once there is nothing to
  // pick or unload.
  if (const int box = BestPickupBox(view, true); box != kNone) return At(GoalKind::CollectBottles, box);
  if (!view.backpackFull) {
    if (const int fruit = NearestLooseFruit(view); fruit != kNone) {
      // The position goes into the goal along with the index, because the finish test searches by
      // place.
      return Goal{GoalKind::Gather, fruit, view.looseFruits[static_cast<std::size_t>(fruit)].position};
    }
    if (const int bush = NearestBushWithFruit(view); bush != kNone) return At(GoalKind::Harvest, bush);
  }
  // Nothing is left to pick, so a partly filled backpack is unloaded too.
  if (const int press = BestUnloadPress(view, false); press != kNone) return At(GoalKind::Unload, press);
  if (const int box = BestPickupBox(view, false); box != kNone) return At(GoalKind::CollectBottles, box);
  // With no working press the target is kNone, which makes this a wait at no particular place.
  return At(GoalKind::Wait, WorkingPress(view));
}

bool HasLooseFruitAt(const BotView& view, engine::Vec2 point) {
  constexpr float kSameFruit = 0.5f;
  return std::any_of(view.looseFruits.begin(), view.looseFruits.end(), [&](const LooseFruitView& fruit) {
    // The limit is 0.25 in squared units: a fruit 0.4 away (0.16) matches, one 0.6 away (0.36)
    // does not.
    return DistanceSquared(fruit.position, point) <= kSameFruit * kSameFruit;
  });
}

template <class T>
const T* Entry(const std::vector<T>& list, int index) {
  // The pointer leads into the view's own list, so it lasts only as long as that list is
  // unchanged.
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

std::string_view GoalName(GoalKind kind) {
  switch (kind) {
    case GoalKind::Harvest: return "harvest";
    case GoalKind::Gather: return "gather";
    case GoalKind::Unload: return "unload";
    case GoalKind::CollectBottles: return "collect bottles";
    case GoalKind::Deliver: return "deliver";
    case GoalKind::Upgrade: return "upgrade";
    case GoalKind::Wait: return "wait";
    case GoalKind::Continue: return "continue";
  }
  return "?";
}

Goal ChooseGoal(const BotView& view) {
  if (view.levelCompleted) return At(GoalKind::Continue, kNone);
  if (view.bottlesCarried > 0) return ChooseWhileCarrying(view);
  return ChooseEmptyHanded(view);
}

bool IsGoalFinished(const Goal& goal, const BotView& view) {
  // Completion ends every goal but Continue, whatever its own condition says.
  if (view.levelCompleted) return goal.kind != GoalKind::Continue;
  switch (goal.kind) {
    case GoalKind::Harvest: {
      const BushView* bush = Entry(view.bushes, goal.target);
      // Bottles in hand end a harvest, since the avatar cannot strike while carrying them.
      return !bush || !bush->hasFruits || view.backpackFull || view.bottlesCarried > 0;
    }
    case GoalKind::Gather:
      return view.backpackFull || !HasLooseFruitAt(view, goal.point);
    case GoalKind::Unload: {
      const PressView* press = Entry(view.presses, goal.target);
      // Also ends when the press stops accepting fruit, even if the backpack still holds some of
      // its kind.
      return !press || !press->AcceptsFruit() || view.backpack[KindIndex(press->type)] <= 0;
    }
    case GoalKind::CollectBottles: {
      const PressView* press = Entry(view.presses, goal.target);
      return !press || press->bottlesWaiting <= 0 || view.carryFull;
    }
    case GoalKind::Deliver:
      return view.bottlesCarried <= 0;
    case GoalKind::Upgrade:
      return !view.IsUpgradeAffordable();
    case GoalKind::Wait:
      // Finished at every check, so a wait never holds back a better goal; choosing again may give
      // the same wait.
      return true;
    case GoalKind::Continue:
      return false;
  }
  return true;
}

}  // namespace juiceyard::bot
