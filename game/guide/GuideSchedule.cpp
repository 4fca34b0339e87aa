/*
 * Decides when the guide appears and goes away by comparing successive progress snapshots. Start
 * wipes the state for a new level; each Update first lets progress hide the guide, then lets new
 * affordability or idling show it, so a reason to show wins within one call.
 */
#include "game/guide/GuideSchedule.hpp"

namespace game {

bool IsProgressOn(StepKind step, const PlayProgress& before, const PlayProgress& now) {
  switch (step) {
    case StepKind::Harvest:
    case StepKind::Gather: return now.fruit > before.fruit;
    case StepKind::Unload: return now.fruit < before.fruit;
    case StepKind::CollectBottles: return now.bottles > before.bottles;
    case StepKind::Deliver: return now.ordersOwed < before.ordersOwed || now.bottles < before.bottles;
    case StepKind::CollectBills: return now.dollars > before.dollars;
    case StepKind::Upgrade: return now.backpackLevel > before.backpackLevel;
    case StepKind::Wait:
    case StepKind::Continue: return !(now == before);
  }
  return false;
}

void GuideSchedule::Start(double time, const PlayProgress& progress, bool everyStep, bool somethingNew) {
  *this = GuideSchedule();
  everyStep_ = everyStep;
  shown_ = somethingNew;
  lastProgressAt_ = time;
  last_ = progress;
}

void GuideSchedule::Update(double time, const PlayProgress& progress, StepKind step, bool upgradeAffordable) {
  // IsProgressOn needs the old snapshot, so last_ is replaced after it. Any change restarts the
  // idle clock, even one that leaves the guide showing.
  if (!(progress == last_)) {
    if (shown_ && IsProgressOn(step, last_, progress)) shown_ = false;
    lastProgressAt_ = time;
    last_ = progress;
  }
  // Fires once per level: wasAffordable_ stays set after money is spent.
  if (upgradeAffordable && !wasAffordable_) shown_ = true;
  wasAffordable_ = wasAffordable_ || upgradeAffordable;
  if (time - lastProgressAt_ >= kIdleSeconds) shown_ = true;
}

}  // namespace game
