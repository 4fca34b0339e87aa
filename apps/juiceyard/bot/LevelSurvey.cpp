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

const std::vector<TriggerVolume> kNoVolumes;

template <class T>
const T* EntryOf(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

// The kind a bush grows, from the fruit it was laid out with.
EFruitType KindOf(const game::Bush& bush) {
  if (!bush.fruits) return EFruitType::Empty;
  const auto fruits = bush.fruits->object().GetComponentsInChildren<game::Fruit>(true);
  return fruits.empty() ? EFruitType::Empty : fruits.front()->type;
}

}  // namespace

// ---- Gathering ------------------------------------------------------------------------------

bool LevelSurvey::Gather(const engine::World& world) {
  *this = LevelSurvey();
  if (!game::Level::singleton || !game::Player::singleton) return false;
  world_ = &world;
  level_ = game::Level::singleton;
  player_ = game::Player::singleton;
  GatherBushes(world);
  GatherPresses(world);
  GatherStations(world);
  return true;
}

bool LevelSurvey::IsCurrent() const {
  return level_ && player_ && level_ == game::Level::singleton.get() && player_ == game::Player::singleton.get();
}

void LevelSurvey::GatherBushes(const engine::World& world) {
  for (game::Bush* bush : ComponentsInScene<game::Bush>(world)) {
    bushes_.push_back({engine::Handle<game::Bush>(bush), KindOf(*bush), {}});
  }
  for (game::BushAggroArea* area : ComponentsInScene<game::BushAggroArea>(world)) {
    auto site = std::find_if(bushes_.begin(), bushes_.end(), [&](const BushSite& s) { return s.bush == area->bush.get(); });
    const TriggerVolume volume = TriggerOf(area->object());
    if (site != bushes_.end() && volume.IsPresent()) site->areas.push_back(volume);
  }
  for (game::Fruit* fruit : ComponentsInScene<game::Fruit>(world)) fruits_.emplace_back(fruit);
}

void LevelSurvey::GatherPresses(const engine::World& world) {
  for (game::Press* press : ComponentsInScene<game::Press>(world)) {
    PressSite site{engine::Handle<game::Press>(press), TriggerOf(press->object()), {}};
    if (press->pickupBox) site.pickupVolume = TriggerOf(press->pickupBox->object());
    presses_.push_back(site);
  }
}

void LevelSurvey::GatherStations(const engine::World& world) {
  for (game::DropOffArea* area : ComponentsInScene<game::DropOffArea>(world)) {
    if (TriggerVolume volume = TriggerOf(area->object()); volume.IsPresent()) dropOffAreas_.push_back(volume);
  }
  const auto shops = ComponentsInScene<game::Shop>(world);
  if (!shops.empty()) shop_ = TriggerOf(shops.front()->object());
  if (level_->pickup && level_->pickup->skeleton) truckStart_ = level_->pickup->skeleton->transform().position();
}

// ---- Reading --------------------------------------------------------------------------------

engine::Object* LevelSurvey::avatar() const { return player_ ? &player_->object() : nullptr; }

BotView LevelSurvey::Read() const {
  BotView view;
  if (!IsCurrent()) return view;
  view.levelCompleted = level_->isCompleted;
  ReadAvatar(view);
  ReadOrders(view);
  ReadShop(view);
  view.hasTruck = level_->pickup && !dropOffAreas_.empty();
  // One entry per gathered place, gone ones included, so goal targets index both lists alike.
  for (const BushSite& site : bushes_) {
    if (!site.bush) {
      view.bushes.push_back({site.type, false, {}, true});
      continue;
    }
    view.bushes.push_back({site.type, site.bush->HasFruits(), GroundPoint(site.bush->transform().position()), site.areas.empty()});
  }
  for (const PressSite& site : presses_) {
    if (!site.press) {
      view.presses.push_back({EFruitType::Empty, 0, 0, 0, false, {}, true});
      continue;
    }
    const game::Press& press = *site.press;
    PressView entry{press.type, press.currentAmount, press.maxAmount, 0, false,
                    GroundPoint(press.transform().position()), !site.volume.IsPresent()};
    if (press.pickupBox) {
      entry.bottlesWaiting = static_cast<std::int32_t>(
          std::count_if(press.pickupBox->bottles.begin(), press.pickupBox->bottles.end(), [](const auto& b) { return static_cast<bool>(b); }));
      entry.pickupBoxFull = press.pickupBox->GetAvailableBottle() == nullptr;
    }
    view.presses.push_back(entry);
  }
  ReadLooseFruits(view);
  return view;
}

void LevelSurvey::ReadAvatar(BotView& view) const {
  view.avatar = GroundPoint(player_->transform().position());
  if (const game::PlayerBackpack* backpack = player_->backpack.get()) {
    for (EFruitType type : kFruitKinds) view.backpack[KindIndex(type)] = backpack->GetFruitCountByType(type);
    view.backpackFull = backpack->IsFull();
    view.backpackEmpty = backpack->IsEmpty();
  }
  if (const game::CarryBox* carry = player_->carryBox.get()) {
    for (const auto& slot : carry->placeholders) {
      if (!slot || slot->type == EFruitType::Empty) continue;
      ++view.bottlesCarried;
      ++view.carried[KindIndex(slot->type)];
    }
    view.carryFull = carry->IsFull();
  }
}

void LevelSurvey::ReadOrders(BotView& view) const {
  // Paying one bottle lowers every open line of its kind, so a kind owes its largest line.
  for (const game::BottleCostRef& line : level_->GetActiveBottleCosts()) {
    std::int32_t& owed = view.ordersOpen[KindIndex(line->type)];
    owed = std::max(owed, line->amount);
  }
}

void LevelSurvey::ReadShop(BotView& view) const {
  const game::UIShop* window = game::UIShop::singleton.get();
  view.hasShop = shop_.IsPresent() && window && window->upgradeButton;
  view.dollars = game::Profile::HasInstance() ? game::Profile::instance().dollars : 0;
  if (!window) return;
  view.upgradeCost = window->GetUpgradeCost();
  view.canUpgrade = window->CanUpgrade();
}

void LevelSurvey::ReadLooseFruits(BotView& view) const {
  const engine::Vec3 backpack = player_->backpack ? player_->backpack->transform().position() : player_->transform().position();
  for (const auto& fruit : fruits_) {
    // Fruit that has come to rest beyond the backpack's pull waits for the avatar to walk up.
    if (!fruit || !fruit->canMoveToPlayer || !fruit->hasHitGround) continue;
    const engine::Vec3 at = fruit->transform().position();
    if (glm::length(at - backpack) < game::Fruit::kReachDistance) continue;
    view.looseFruits.push_back({fruit->type, GroundPoint(at)});
  }
}

bool LevelSurvey::IsTargeting(int bush) const {
  const BushSite* site = EntryOf(bushes_, bush);
  return site && player_ && player_->controller && site->bush && player_->controller->targetBush == site->bush.get();
}

int LevelSurvey::MoneyUnderWay() const {
  if (!world_) return 0;
  int count = 0;
  // Bills, and bottles flying to the truck (copies without a parent), which throw a bill on landing.
  for (const engine::Object* root : world_->roots()) {
    // Templates rest inactive in the scene; only live copies are under way.
    if (root->IsDestroyed() || !root->activeInHierarchy()) continue;
    if (root->GetComponent<game::Money>() || root->GetComponent<game::BottlePlaceholder>()) ++count;
  }
  return count;
}

float LevelSurvey::TruckTravel() const {
  if (!level_ || !level_->pickup || !level_->pickup->skeleton) return 0.0f;
  return glm::length(level_->pickup->skeleton->transform().position() - truckStart_);
}

// ---- Places ---------------------------------------------------------------------------------

std::vector<TriggerVolume> LevelSurvey::VolumesFor(const Goal& goal) const {
  switch (goal.kind) {
    case GoalKind::Harvest:
      return AggroAreasOf(goal.target);
    case GoalKind::Unload:
      if (const PressSite* site = EntryOf(presses_, goal.target)) return {site->volume};
      return {};
    case GoalKind::CollectBottles:
    case GoalKind::Wait:
      if (const PressSite* site = EntryOf(presses_, goal.target)) return {site->pickupVolume};
      return {};
    case GoalKind::Deliver:
      return dropOffAreas_;
    case GoalKind::Upgrade:
      return {shop_};
    case GoalKind::Gather:
    case GoalKind::Continue:
      return {};
  }
  return {};
}

const std::vector<TriggerVolume>& LevelSurvey::AggroAreasOf(int bush) const {
  const BushSite* site = EntryOf(bushes_, bush);
  return site ? site->areas : kNoVolumes;
}

GroundRect LevelSurvey::PlacesBounds() const {
  GroundRect all{GroundPoint(player_ ? player_->transform().position() : engine::Vec3(0.0f)), {}};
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
