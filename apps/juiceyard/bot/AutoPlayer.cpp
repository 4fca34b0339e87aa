#include "AutoPlayer.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/data/SceneManager.hpp"
#include "game/foundation/Profile.hpp"
#include "game/guide/Guide.hpp"

namespace juiceyard::bot {

namespace {

// Standing this far inside a volume counts as being there; plans aim deeper, and settle for
// touching its edge when nothing deeper can be reached.
constexpr float kArriveMargin = 0.1f;
constexpr float kDeepMargin = 0.2f;
constexpr float kTouchMargin = -0.2f;
// Close enough to a loose fruit for the backpack to pull it in.
constexpr float kGatherReach = 1.0f;
// Out of a bush's aggro area with the whole body, and a little more.
constexpr float kStepOutMargin = -(SceneObstacles::kAvatarRadius + 0.15f);
constexpr float kStepOutReach = 4.0f;

// Giving up: a goal that takes this long, a route stuck this often, a bush that will not become
// the target after this many fresh entries; the place is left alone for a while.
constexpr double kGoalPatience = 60.0;
constexpr int kMostStucks = 4;
constexpr int kMostStepOuts = 3;
constexpr double kUnreachableSeconds = 20.0;
// Standing in a bush's area this long without it becoming the target: step out and in again.
constexpr double kTargetPatience = 0.6;
constexpr double kTapInterval = 0.5;

// After the level: the bills come in and the truck leaves before the bot goes on.
constexpr double kShortestCelebration = 1.0;
constexpr float kTruckGone = 1.0f;
constexpr double kTruckPatience = 15.0;
constexpr double kLongestCelebration = 30.0;
constexpr double kContinueRetry = 1.0;

bool SameGoal(const NextStep& a, const NextStep& b) {
  if (a.kind != b.kind || a.target != b.target) return false;
  if (a.IsStandStill()) return true;
  return glm::length(a.point - b.point) <= (a.kind == StepKind::CollectBills ? 0.05f : 0.5f);
}

GoalArea UnionOf(const std::vector<TriggerVolume>& volumes, float margin) {
  GoalArea area;
  bool first = true;
  for (const TriggerVolume& volume : volumes) {
    const GroundRect bounds = volume.bounds().Inflated(std::max(0.0f, -margin));
    area.bounds = first ? bounds : area.bounds.United(bounds);
    first = false;
  }
  area.contains = [volumes, margin](engine::Vec2 point) {
    return std::any_of(volumes.begin(), volumes.end(), [&](const TriggerVolume& v) { return v.Contains(point, margin); });
  };
  return area;
}

GoalArea CircleAround(engine::Vec2 centre, float radius) {
  GoalArea area;
  area.bounds = GroundRect{centre, centre}.Inflated(radius);
  area.contains = [centre, radius](engine::Vec2 point) { return glm::length(point - centre) <= radius; };
  return area;
}

std::int32_t OrdersLeft(const PlaySituation& view) {
  std::int32_t total = 0;
  for (EFruitType type : game::kFruitKinds) total += view.ordersOpen[game::KindIndex(type)];
  return total;
}

}  // namespace

AutoPlayer::AutoPlayer(engine::World& world, engine::Input& input, const engine::UiSystem& ui, Settings settings,
                       PlayReport::Say say)
    : world_(world),
      settings_(settings),
      driver_(input, settings.pointer),
      buttons_(ui),
      report_(std::move(say), settings.progressLines) {}

void AutoPlayer::BeforeFrame() {
  driver_.BeforeFrame();
  const double time = world_.time().time;
  if (!survey_.IsCurrent()) {
    if (!survey_.Gather(world_)) {
      driver_.ReleaseStick();
      return;
    }
    StartLevel(time);
  }
  PlaySituation& view = view_;
  // The lists only a new choice looks at are read once the goal turns out to need one.
  const game::SituationLists lists = game::ListsToJudge(goal_);
  survey_.Read(view, lists);
  CountThrows(view);
  WatchUpgrades(view);
  if (view.levelCompleted) {
    Celebrate(view, time);
    return;
  }
  report_.Update(time, OrdersLeft(view), view.dollars);
  std::erase_if(marks_, [time](const Mark& mark) { return mark.until <= time; });
  ApplyMarks(view, lists);
  UpdateGoal(view, lists, time);
  Pursue(view, time);
}

// ---- Levels ---------------------------------------------------------------------------------

void AutoPlayer::StartLevel(double time) {
  level_ = CurrentLevelNumber();
  report_.LevelStarted(level_, time);
  goal_ = NextStep{};
  goalSince_ = time;
  route_.Clear();
  stuckCount_ = stepOuts_ = 0;
  steppingOut_ = false;
  standingSince_.reset();
  marks_.clear();
  thrown_ = 0;
  lastCarried_ = survey_.Read().bottlesCarried;
  completedAt_.reset();
  resultTold_ = false;
  if (game::Profile::HasInstance()) {
    lastBackpackLevel_ = game::Profile::instance().backpackLevel;
    lastDollars_ = game::Profile::instance().dollars;
  }
}

int AutoPlayer::CurrentLevelNumber() const {
  // Level N is the scene at position N of the build's list.
  if (const auto* scenes = world_.Find<engine::SceneManager>(); scenes && scenes->activeSceneIndex() > 0) {
    return scenes->activeSceneIndex();
  }
  return game::Profile::HasInstance() ? game::Profile::instance().level : 0;
}

void AutoPlayer::Celebrate(const PlaySituation& view, double time) {
  driver_.ReleaseStick();
  if (!completedAt_) {
    completedAt_ = time;
    completedSeconds_ = report_.LevelSeconds(time);
    route_.Clear();
  }
  const double since = time - *completedAt_;
  if (!resultTold_) {
    // The bills still in the air credit the profile only while the level scene lasts.
    const bool truckGone = survey_.TruckTravel() >= kTruckGone;
    const bool settled = survey_.MoneyUnderWay() == 0 && (truckGone || since >= kTruckPatience);
    if (!(settled && since >= kShortestCelebration) && since < kLongestCelebration) return;
    const LevelResult result{level_, completedSeconds_, thrown_, view.dollars, truckGone};
    results_.push_back(result);
    report_.LevelFinished(result);
    resultTold_ = true;
    if (settings_.levelsToPlay > 0 && static_cast<int>(results_.size()) >= settings_.levelsToPlay) {
      world_.RequestQuit();
      return;
    }
  }
  if (time - lastTap_ < kContinueRetry) return;
  if (const auto point = buttons_.ContinuePoint(); point && driver_.Tap(*point)) lastTap_ = time;
}

// ---- Watching -------------------------------------------------------------------------------

void AutoPlayer::CountThrows(const PlaySituation& view) {
  // Carried bottles leave the hands only by being thrown at the truck; pick-ups only add.
  if (view.bottlesCarried < lastCarried_) {
    thrown_ += lastCarried_ - view.bottlesCarried;
    totalThrown_ += lastCarried_ - view.bottlesCarried;
  }
  lastCarried_ = view.bottlesCarried;
}

void AutoPlayer::WatchUpgrades(const PlaySituation& view) {
  if (!game::Profile::HasInstance()) return;
  const std::int32_t backpackLevel = game::Profile::instance().backpackLevel;
  if (backpackLevel > lastBackpackLevel_) report_.Upgraded(backpackLevel, lastDollars_ - view.dollars);
  lastBackpackLevel_ = backpackLevel;
  lastDollars_ = view.dollars;
}

// ---- Goals ----------------------------------------------------------------------------------

void AutoPlayer::UpdateGoal(PlaySituation& view, game::SituationLists listsRead, double time) {
  const bool finished = IsStepFinished(goal_, view);
  const bool overdue = !finished && goal_.kind != StepKind::Wait && time - goalSince_ > kGoalPatience;
  if (!finished && !overdue && !settings_.followGuide) return;
  if (!settings_.followGuide) {
    // The choice looks at every list, marked as the others were before this frame gives up on anything.
    survey_.ReadLists(view, listsRead.Others());
    ApplyMarks(view, listsRead.Others());
  }
  if (overdue) GiveUp(time);
  const NextStep next = NextGoal(view);
  if (SameGoal(next, goal_)) {
    goal_.point = next.point;
    return;
  }
  goal_ = next;
  goalSince_ = time;
  route_.Clear();
  stuckCount_ = stepOuts_ = 0;
  steppingOut_ = false;
  standingSince_.reset();
}

NextStep AutoPlayer::NextGoal(const PlaySituation& view) const {
  if (!settings_.followGuide) return ChooseNextStep(view);
  // The guide's places are gathered from the same scene in the same order as the survey's.
  const game::Guide* guide = game::Guide::singleton.get();
  return guide ? guide->step() : NextStep{};
}

// Leaves the place of the current goal alone for a while and lets the next frame choose anew.
void AutoPlayer::GiveUp(double time) {
  marks_.push_back({goal_.kind, goal_.target, goal_.point, time + kUnreachableSeconds});
  goal_ = NextStep{StepKind::Wait, -1, {}};
  route_.Clear();
  driver_.ReleaseStick();
}

void AutoPlayer::ApplyMarks(PlaySituation& view, game::SituationLists lists) const {
  auto at = [](auto& list, int index) { return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr; };
  for (const Mark& mark : marks_) {
    switch (mark.kind) {
      case StepKind::Harvest:
        if (auto* bush = lists.places ? at(view.bushes, mark.target) : nullptr) bush->unreachable = true;
        break;
      case StepKind::Unload:
      case StepKind::CollectBottles:
      case StepKind::Wait:
        if (auto* press = lists.places ? at(view.presses, mark.target) : nullptr) press->unreachable = true;
        break;
      case StepKind::Deliver:
        view.truckUnreachable = true;
        break;
      case StepKind::Upgrade:
        view.shopUnreachable = true;
        break;
      case StepKind::Gather:
        if (!lists.looseFruits) break;
        std::erase_if(view.looseFruits, [&](const game::LooseFruitState& fruit) { return glm::length(fruit.position - mark.point) <= 0.5f; });
        break;
      case StepKind::CollectBills:
        if (!lists.bills) break;
        std::erase_if(view.bills, [&](const game::BillState& bill) { return glm::length(bill.position - mark.point) <= 0.5f; });
        break;
      case StepKind::Continue:
        break;
    }
  }
}

// ---- Walking --------------------------------------------------------------------------------

void AutoPlayer::Pursue(const PlaySituation& view, double time) {
  const engine::Vec2 avatar = view.avatar;
  if (goal_.kind == StepKind::Wait && goal_.target < 0) {
    driver_.ReleaseStick();
    return;
  }
  if (steppingOut_) {
    StepOutOfAggroAreas(avatar, time);
    return;
  }
  if (IsAtPlace(avatar)) {
    driver_.ReleaseStick();
    ActAtPlace(time);
    return;
  }
  standingSince_.reset();
  // A bill the route cannot come near enough to is left where it lies.
  if (goal_.kind == StepKind::CollectBills && route_.HasRoute() && route_.IsFinished()) {
    GiveUp(time);
    return;
  }
  if (route_.IsStuck()) ++stuckCount_;
  if (!route_.HasRoute() || route_.IsStuck()) {
    if (stuckCount_ > kMostStucks || !PlanTo(PlaceAreas(), avatar)) {
      GiveUp(time);
      return;
    }
  }
  driver_.Steer(route_.Steer(avatar, time));
}

bool AutoPlayer::IsAtPlace(engine::Vec2 avatar) const {
  if (goal_.kind == StepKind::CollectBills) return glm::length(avatar - goal_.point) <= kGatherReach;
  // A route that ends at the edge of the place (nothing deeper was reachable) ends there too.
  if (route_.HasRoute() && route_.IsFinished()) return true;
  if (!goal_.IsStandStill()) return glm::length(avatar - goal_.point) <= kGatherReach;
  const std::span<const TriggerVolume> volumes = survey_.VolumesSeenFor(goal_);
  return std::any_of(volumes.begin(), volumes.end(), [&](const TriggerVolume& v) { return v.Contains(avatar, kArriveMargin); });
}

std::vector<GoalArea> AutoPlayer::PlaceAreas() const {
  if (!goal_.IsStandStill()) return {CircleAround(goal_.point, kGatherReach - kArriveMargin)};
  std::vector<TriggerVolume> volumes = survey_.VolumesFor(goal_);
  std::erase_if(volumes, [](const TriggerVolume& v) { return !v.IsPresent(); });
  if (volumes.empty()) return {};
  return {UnionOf(volumes, kDeepMargin), UnionOf(volumes, kTouchMargin)};
}

bool AutoPlayer::PlanTo(const std::vector<GoalArea>& areas, engine::Vec2 avatar) {
  if (areas.empty()) return false;
  // Props are read afresh for every plan: the one that blocked the last route may have moved.
  const SceneObstacles obstacles = SceneObstacles::Read(world_, survey_.avatar());
  GroundRect cover = survey_.PlacesBounds();
  for (const GoalArea& area : areas) cover = cover.United(area.bounds);
  return route_.Plan(obstacles, avatar, areas, cover);
}

void AutoPlayer::ActAtPlace(double time) {
  if (!standingSince_) standingSince_ = time;
  switch (goal_.kind) {
    case StepKind::Harvest:
      // Standing in two areas the target may be the other bush: walk out and in again.
      if (!survey_.IsTargeting(goal_.target) && time - *standingSince_ >= kTargetPatience) {
        if (++stepOuts_ > kMostStepOuts) {
          GiveUp(time);
          return;
        }
        steppingOut_ = true;
        route_.Clear();
      }
      break;
    case StepKind::Upgrade:
      if (time - lastTap_ < kTapInterval) break;
      if (const auto point = buttons_.UpgradePoint(); point && driver_.Tap(*point)) lastTap_ = time;
      break;
    default:
      // Standing still is the work: the interaction pass does the rest.
      break;
  }
}

void AutoPlayer::StepOutOfAggroAreas(engine::Vec2 avatar, double time) {
  const std::vector<TriggerVolume>& areas = survey_.AggroAreasOf(goal_.target);
  const bool outside = std::none_of(areas.begin(), areas.end(), [&](const TriggerVolume& v) { return v.Contains(avatar, kStepOutMargin); });
  if (outside) {
    steppingOut_ = false;
    route_.Clear();
    driver_.ReleaseStick();
    return;
  }
  if (!route_.HasRoute() || route_.IsStuck() || route_.IsFinished()) {
    GoalArea away = CircleAround(avatar, kStepOutReach);
    away.contains = [areas, avatar](engine::Vec2 point) {
      return glm::length(point - avatar) <= kStepOutReach &&
             std::none_of(areas.begin(), areas.end(), [&](const TriggerVolume& v) { return v.Contains(point, kStepOutMargin); });
    };
    if (!PlanTo({away}, avatar)) {
      GiveUp(time);
      return;
    }
  }
  driver_.Steer(route_.Steer(avatar, time));
}

}  // namespace juiceyard::bot
