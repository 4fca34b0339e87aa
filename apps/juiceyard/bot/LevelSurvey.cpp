/*
 * Pairs the bushes and presses listed by the game's reader with trigger volumes by position, so
 * that an index in a PlaySituation or a goal's target picks the same entry here. Gather fills
 * these lists once per level, and everything else is a const query on them, on the reader or on
 * live objects. Read lets the reader fill the view first and then narrows it, dropping the shop,
 * the truck or a place that has no volume. The volume functions turn a chosen goal back into the
 * spots that serve it.
 */
#include "LevelSurvey.hpp"

#include <algorithm>

#include "SceneQuery.hpp"
#include "game/bottling/BottlePlaceholder.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/bottling/DropOffArea.hpp"
#include "game/bottling/Money.hpp"
#include "game/bottling/Pickup.hpp"
#include "game/bottling/PickupBox.hpp"
#include "game/bottling/Press.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/Profile.hpp"
#include "game/orchard/Bush.hpp"
#include "game/orchard/BushAggroArea.hpp"
#include "game/orchard/Fruit.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/player/PlayerController.hpp"
#include "game/ui/Shop.hpp"
#include "game/ui/UIShop.hpp"

namespace juiceyard::bot {

namespace {

// Lives as long as the program because AggroAreasOf returns a reference, and VolumesSeenFor a
// span, that may refer to it.
const std::vector<TriggerVolume> kNoVolumes;

// Null for an index outside the list, including the -1 of a goal without a target. The pointer
// goes into the list itself, so it lasts only until the list changes.
template <class T>
const T* EntryOf(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

// ---- Gathering ------------------------------------------------------------------------------

bool LevelSurvey::Gather(const engine::World& world) {
  *this = LevelSurvey();
  // The reader goes first because the steps below walk its lists. When it fails, the survey stays
  // as empty as the reset above left it.
  if (!reader_.Gather(world)) return false;
  GatherBushes(world);
  GatherPresses();
  GatherStations();
  return true;
}

bool LevelSurvey::IsCurrent() const { return reader_.IsCurrent(); }

// Sizes the list to the reader's bushes before filling it, so a bush without an area keeps an
// empty entry and later indices don't shift. One bush may collect several areas; an area whose
// bush the reader doesn't list is passed over.
void LevelSurvey::GatherBushes(const engine::World& world) {
  const auto& bushes = reader_.bushes();
  bushes_.resize(bushes.size());
  for (game::BushAggroArea* area : ComponentsInScene<game::BushAggroArea>(world)) {
    auto site = std::find_if(bushes.begin(), bushes.end(), [&](const auto& bush) { return bush == area->bush.get(); });
    const TriggerVolume volume = TriggerOf(area->object());
    if (site != bushes.end() && volume.IsPresent()) bushes_[static_cast<std::size_t>(site - bushes.begin())].areas.push_back(volume);
  }
}

void LevelSurvey::GatherPresses() {
  for (const auto& press : reader_.presses()) {
    // Added even when the volume is absent: skipping it would shift each later press away from its
    // index in the reader's list.
    PressSite site{TriggerOf(press->object()), {}};
    if (press->pickupBox) site.pickupVolume = TriggerOf(press->pickupBox->object());
    presses_.push_back(site);
  }
}

void LevelSurvey::GatherStations() {
  for (const auto& area : reader_.dropOffAreas()) {
    // Nothing refers to these by index, so absent volumes can be left out, and Read can take an
    // empty list to mean that there is nowhere to deliver.
    if (TriggerVolume volume = TriggerOf(area->object()); volume.IsPresent()) dropOffAreas_.push_back(volume);
  }
  if (const game::Shop* shop = reader_.shop()) shop_ = TriggerOf(shop->object());
  const game::Level* level = reader_.level();
  if (level->pickup && level->pickup->skeleton) truckStart_ = level->pickup->skeleton->transform().position();
}

// ---- Reading --------------------------------------------------------------------------------

engine::Object* LevelSurvey::avatar() const { return reader_.player() ? &reader_.player()->object() : nullptr; }

PlaySituation LevelSurvey::Read() const {
  PlaySituation view;
  Read(view);
  return view;
}

void LevelSurvey::Read(PlaySituation& view, game::SituationLists lists) const {
  reader_.Read(view, lists);
  if (!IsCurrent()) return;
  view.hasShop = view.hasShop && shop_.IsPresent();
  view.hasTruck = view.hasTruck && !dropOffAreas_.empty();
  if (lists.places) MarkPlacesWithoutVolumes(view);
}

void LevelSurvey::ReadLists(PlaySituation& view, game::SituationLists lists) const {
  reader_.ReadLists(view, lists);
  if (IsCurrent() && lists.places) MarkPlacesWithoutVolumes(view);
}

// Only ever sets the flag, so a mark made elsewhere survives. A press is judged by its own volume
// alone; a missing pickup volume doesn't mark it.
void LevelSurvey::MarkPlacesWithoutVolumes(PlaySituation& view) const {
  for (std::size_t i = 0; i < view.bushes.size() && i < bushes_.size(); ++i) {
    if (bushes_[i].areas.empty()) view.bushes[i].unreachable = true;
  }
  for (std::size_t i = 0; i < view.presses.size() && i < presses_.size(); ++i) {
    if (!presses_[i].volume.IsPresent()) view.presses[i].unreachable = true;
  }
}

bool LevelSurvey::IsTargeting(int bush) const {
  const auto& bushes = reader_.bushes();
  const game::Player* player = reader_.player();
  if (bush < 0 || bush >= static_cast<int>(bushes.size()) || !player || !player->controller) return false;
  const auto& site = bushes[static_cast<std::size_t>(bush)];
  // The site is tested first so that an empty handle can't match a controller that has no target.
  return site && player->controller->targetBush == site.get();
}

int LevelSurvey::MoneyUnderWay() const {
  const engine::World* world = reader_.world();
  if (!world) return 0;
  int count = 0;
  // Bills, and bottles flying to the truck (copies without a parent), which throw a bill on landing.
  for (const engine::Object* root : world->roots()) {
    // Templates rest inactive in the scene; only live copies are under way.
    if (root->IsDestroyed() || !root->activeInHierarchy()) continue;
    // One object counts once even if it carries both components.
    if (root->GetComponent<game::Money>() || root->GetComponent<game::BottlePlaceholder>()) ++count;
  }
  return count;
}

float LevelSurvey::TruckTravel() const {
  const game::Level* level = reader_.level();
  if (!level || !level->pickup || !level->pickup->skeleton) return 0.0f;
  // Straight-line distance from the starting point, not the length of the way driven: a truck back
  // at its start reads 0.
  return glm::length(level->pickup->skeleton->transform().position() - truckStart_);
}

// ---- Places ---------------------------------------------------------------------------------

std::vector<TriggerVolume> LevelSurvey::VolumesFor(const NextStep& goal) const {
  const std::span<const TriggerVolume> volumes = VolumesSeenFor(goal);
  return {volumes.begin(), volumes.end()};
}

// The span points into the survey, so it must not be kept across another Gather; VolumesFor copies
// for that. For a press or the shop it holds one volume even when that volume is absent, so a
// non-empty span doesn't prove there is a place to stand.
std::span<const TriggerVolume> LevelSurvey::VolumesSeenFor(const NextStep& goal) const {
  switch (goal.kind) {
    case StepKind::Harvest:
      return AggroAreasOf(goal.target);
    case StepKind::Unload:
      if (const PressSite* site = EntryOf(presses_, goal.target)) return {&site->volume, 1};
      return {};
    case StepKind::CollectBottles:
    case StepKind::Wait:
      if (const PressSite* site = EntryOf(presses_, goal.target)) return {&site->pickupVolume, 1};
      return {};
    case StepKind::Deliver:
      return dropOffAreas_;
    case StepKind::Upgrade:
      return {&shop_, 1};
    case StepKind::Gather:
    case StepKind::CollectBills:
    case StepKind::Continue:
      return {};
  }
  return {};
}

const std::vector<TriggerVolume>& LevelSurvey::AggroAreasOf(int bush) const {
  const BushSite* site = EntryOf(bushes_, bush);
  return site ? site->areas : kNoVolumes;
}

GroundRect LevelSurvey::PlacesBounds() const {
  const game::Player* player = reader_.player();
  // Starts as a single point at the avatar, so the result covers it too: from (2, 3), a volume
  // spanning (5, 1) to (6, 4) gives (2, 1) to (6, 4).
  GroundRect all{GroundPoint(player ? player->transform().position() : engine::Vec3(0.0f)), {}};
  all.max = all.min;
  auto add = [&](const TriggerVolume& volume) {
    if (volume.IsPresent()) all = all.United(volume.bounds());
  };
  for (const BushSite& site : bushes_) std::for_each(site.areas.begin(), site.areas.end(), add);
  for (const PressSite& site : presses_) {
    add(site.volume);
    add(site.pickupVolume);
  }
  std::for_each(dropOffAreas_.begin(), dropOffAreas_.end(), add);
  add(shop_);
  return all;
}

}  // namespace juiceyard::bot
