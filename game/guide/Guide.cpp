/*
 * Works out the player's next step, words it, and points at its target with a marker above the
 * target and a heading arrow beside the avatar. onFrame gathers the level through reader_ and
 * reads it at intervals; ReadStep keeps or replaces step_, asks schedule_ whether help is due, and
 * stores the text and target position. onLateFrame places both images from that stored position,
 * so they follow the camera between reads. StartLevel has to come between a new Gather and the
 * first ReadStep, since it resets step_ and starts schedule_.
 */
#include "game/guide/Guide.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/Profile.hpp"
#include "game/foundation/SingleInstance.hpp"
#include "game/guide/GuideText.hpp"
#include "game/guide/HintsSetting.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerLook.hpp"
#include "game/util/Utils.hpp"

namespace game {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
// The marker bobs this many canvas units, this many times a second, this high over the target.
constexpr float kBobHeight = 12.0f;
constexpr float kBobRate = 1.5f;
constexpr float kMarkerLift = 1.6f;
// Nearer than this on the screen, the heading arrow would sit on the target itself.
constexpr float kHeadingHideDistance = 1.5f;

// The kinds ordered by the level played before this one in the run; unknown at the run's start.
struct LastOrders {
  bool known = false;
  std::vector<EFruitType> kinds;
};
// A function-local static outlives the Guide component, so the memory carries over when a new
// scene brings a new Guide.
LastOrders& Remembered() {
  static LastOrders orders;
  return orders;
}

// Keeps each kind once, in order of first appearance, and skips empty lines: Apple, Orange, Apple
// gives Apple, Orange.
std::vector<EFruitType> OrderedKinds(const Level& level) {
  std::vector<EFruitType> kinds;
  for (const BottleCostRef& line : level.bottleCosts) {
    if (line && std::find(kinds.begin(), kinds.end(), line->type) == kinds.end()) kinds.push_back(line->type);
  }
  return kinds;
}

// Whether this level orders a kind the last one did not; the memory moves on to this level.
bool OrdersSomethingNew(const Level& level) {
  LastOrders& last = Remembered();
  const std::vector<EFruitType> kinds = OrderedKinds(level);
  // Only the level just before counts. After Orange alone, Orange and Apple is new; going back to
  // Orange alone is not. The first level of a run has nothing to compare with and gives false.
  const bool somethingNew = last.known && std::any_of(kinds.begin(), kinds.end(), [&](EFruitType kind) {
    return std::find(last.kinds.begin(), last.kinds.end(), kind) == last.kinds.end();
  });
  last = {true, kinds};
  return somethingNew;
}

// Scene index 0 is not a level, so the profile's level stands in there. HasInstance is asked first
// because instance() would otherwise create the profile and read the store.
int LevelNumber(const engine::World& world) {
  const auto* scenes = world.Find<engine::SceneManager>();
  if (scenes && scenes->activeSceneIndex() > 0) return scenes->activeSceneIndex();
  return Profile::HasInstance() ? Profile::instance().level : 0;
}

void Place(engine::Image& image, engine::Vec2 screenPoint, float degrees, const engine::World& world) {
  image.transform().SetLocalRotation(glm::angleAxis(degrees * engine::kDegToRad, engine::Vec3(0.0f, 0.0f, 1.0f)));
  if (auto* rect = image.GetComponent<engine::RectTransform>()) {
    const auto* ui = world.Find<engine::UiSystem>();
    const engine::Vec2 size = ui ? ui->screenSize() : engine::UiSystem::kDefaultScreenSize;
    rect->anchoredPosition = rect->AnchoredPositionFor(screenPoint, size);
  }
  image.enabled = true;
}

}  // namespace

void Guide::Describe(engine::TypeBuilder<Guide>& type) {
  type.Name("Guide");
  type.Field("panel", &Guide::panel);
  type.Field("label", &Guide::label);
  type.Field("marker", &Guide::marker);
  type.Field("heading", &Guide::heading);
  type.Field("readInterval", &Guide::readInterval);
  type.Field("headingRadius", &Guide::headingRadius);
  type.Field("stepKind", &Guide::stepKind);
  type.Field("target", &Guide::target);
  type.Field("targetPosition", &Guide::targetPosition);
  type.Field("hasTarget", &Guide::hasTarget);
  type.Field("text", &Guide::text);
  type.Field("shown", &Guide::shown);
}

void Guide::onCreate() {
  KeepFirstLiveInstance(singleton, *this);
  if (const std::string stored = HintsSetting::Unreadable(world()); !stored.empty()) {
    engine::LogWarning(std::string("the preference \"") + HintsSetting::PrefsKey + "\" holds \"" + stored +
                       "\", not \"on\" or \"off\"; hints stay on");
  }
  Show(false);
}

// While Gather fails the guide stays hidden and tries again on the next frame.
void Guide::onFrame() {
  if (!reader_.IsCurrent()) {
    if (!reader_.Gather(world())) return Show(false);
    StartLevel();
  }
  if (world().time().time >= nextReadAt_) {
    // The next read is counted from now, not from the time it was due, so a long frame causes one
    // read and no burst to catch up.
    nextReadAt_ = world().time().time + readInterval;
    ReadStep();
  }
}

void Guide::StartLevel() {
  step_ = NextStep{};
  // Zero makes the first read due at once, in the same onFrame call.
  nextReadAt_ = 0.0;
  const bool firstLevel = LevelNumber(world()) == 1;
  const bool somethingNew = OrdersSomethingNew(*reader_.level());
  schedule_.Start(world().time().time, ProgressOf(reader_.Read()), firstLevel, somethingNew);
}

void Guide::ReadStep() {
  reader_.Read(situation_);
  const PlaySituation& situation = situation_;
  // Like a player, the guide sticks to a step until its work is done.
  if (IsStepFinished(step_, situation)) step_ = ChooseNextStep(situation);
  // The schedule is told the step after any replacement above, so it judges the one about to be
  // shown.
  schedule_.Update(world().time().time, ProgressOf(situation), step_.kind, situation.IsUpgradeAffordable());

  stepKind = step_.kind;
  target = engine::Handle<engine::Object>(reader_.TargetObject(step_));
  const std::optional<engine::Vec3> place = reader_.TargetPosition(step_);
  hasTarget = place.has_value();
  targetPosition = place.value_or(engine::Vec3(0.0f));
  text = GuideLine(step_.kind, KindOf(step_, situation));
  // Show copies text into the label, so the line has to be set before this call.
  Show(schedule_.IsShown() && !situation.levelCompleted && HintsSetting::IsOn(world()));
}

// An index outside the list, such as a negative one, gives Empty, as do step kinds that involve no
// fruit.
EFruitType Guide::KindOf(const NextStep& step, const PlaySituation& situation) const {
  const auto at = [](const auto& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].type : EFruitType::Empty;
  };
  switch (step.kind) {
    case StepKind::Harvest: return at(situation.bushes, step.target);
    case StepKind::Gather: return at(situation.looseFruits, step.target);
    case StepKind::Unload:
    case StepKind::CollectBottles:
    case StepKind::Wait: return at(situation.presses, step.target);
    default: return EFruitType::Empty;
  }
}

// Fruit and open orders are summed over the kinds: 2 of one and 3 of another in the backpack count
// as 5.
PlayProgress Guide::ProgressOf(const PlaySituation& situation) const {
  PlayProgress progress;
  for (EFruitType kind : kFruitKinds) {
    progress.fruit += situation.backpack[KindIndex(kind)];
    progress.ordersOwed += situation.ordersOpen[KindIndex(kind)];
  }
  progress.bottles = situation.bottlesCarried;
  progress.dollars = situation.dollars;
  progress.backpackLevel = Profile::HasInstance() ? Profile::instance().backpackLevel : 0;
  return progress;
}

// The panel is switched only when its state differs, while the label is refreshed even when
// hidden. Showing does not place the marks; that is left to onLateFrame.
void Guide::Show(bool visible) {
  shown = visible;
  if (label) label->text = text;
  if (panel && panel->activeSelf() != visible) panel->SetActive(visible);
  if (!visible) HideMarks();
}

void Guide::onLateFrame() {
  if (!IsPointing()) return HideMarks();
  PlaceMarks();
}

void Guide::PlaceMarks() {
  const Player* player = reader_.player();
  const engine::Camera* camera = player && player->look ? player->look->camera.get() : nullptr;
  if (!camera) return HideMarks();
  const engine::Vec3 over = targetPosition + engine::Vec3(0.0f, kMarkerLift, 0.0f);
  const engine::Vec3 onScreen = Utils::GetScreenPosition(*camera, over);
  const engine::Vec3 avatar = Utils::GetScreenPosition(*camera, player->transform().position());
  const bool visible = Utils::IsTargetVisible(onScreen);
  const auto* ui = world().Find<engine::UiSystem>();
  const float scale = ui ? engine::UiScaleOf(object(), ui->screenSize()) : 1.0f;

  // The marker: an arrow pointing down at the target, bobbing.
  if (marker && visible) {
    // The bob swings both ways: at scale 2 it reaches 24 screen units above and below the lifted
    // point, one full swing taking two thirds of a second.
    const float bob = kBobHeight * scale * std::sin(static_cast<float>(world().time().time) * kBobRate * 6.2831853f);
    // Zero degrees points right, as the atan2 angle of the heading does, so -90 turns the arrow
    // downwards.
    Place(*marker, {onScreen.x, onScreen.y + bob}, -90.0f, world());
  } else if (marker) {
    marker->enabled = false;
  }
  // The heading: beside the avatar, pointing along the way to the target.
  const engine::Vec2 way = engine::Vec2(onScreen.x - avatar.x, onScreen.y - avatar.y) * (onScreen.z < 0.0f ? -1.0f : 1.0f);
  const float radius = headingRadius * scale;
  // With a radius of 100 the arrow shows only when the target is more than 150 away on the screen.
  // For a radius of zero or more, the strict comparison also keeps a zero-length way out of
  // normalize.
  if (heading && avatar.z > 0.0f && glm::length(way) > radius * kHeadingHideDistance) {
    const engine::Vec2 direction = glm::normalize(way);
    // The arrow sits on a circle round the avatar; a target straight up the screen has direction
    // (0, 1) and turns it 90 degrees.
    Place(*heading, engine::Vec2(avatar.x, avatar.y) + direction * radius, std::atan2(direction.y, direction.x) * kRadiansToDegrees,
          world());
  } else if (heading) {
    heading->enabled = false;
  }
}

void Guide::HideMarks() {
  if (marker) marker->enabled = false;
  if (heading) heading->enabled = false;
}

}  // namespace game
