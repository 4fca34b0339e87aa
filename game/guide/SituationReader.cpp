/*
 * Samples the live scene into a PlaySituation and leads a chosen step back to an object or
 * position in the scene. Gather must succeed first: it collects handles to places and fruit once,
 * and each Read takes their present state through those handles. When the level or player
 * singleton changes, IsCurrent turns false and Read gives a blank situation until Gather runs
 * again. Bushes and presses keep one entry per handle in the same order, so a step's target
 * indexes both the situation's lists and the handles here.
 */
#include "game/guide/SituationReader.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/bottling/DropOffArea.hpp"
#include "game/bottling/Money.hpp"
#include "game/bottling/Pickup.hpp"
#include "game/bottling/PickupBox.hpp"
#include "game/bottling/Press.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/Profile.hpp"
#include "game/orchard/Bush.hpp"
#include "game/orchard/Fruit.hpp"
#include "game/player/Player.hpp"
#include "game/player/BackpackBox.hpp"
#include "game/player/FruitSlot.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/ui/Shop.hpp"
#include "game/ui/UIShop.hpp"

namespace game {

namespace {

// The scene's components of type T in hierarchy order, held by handles.
template <class T>
std::vector<engine::Handle<T>> HandlesInScene(const engine::World& world) {
  // Handles rather than raw pointers, since these are kept between readings and later code has to
  // notice a component that is gone.
  const std::vector<T*> found = engine::ComponentsInScene<T>(world);
  return {found.begin(), found.end()};
}

// Gives the address of the handle, so callers test twice: for an index in range, then for a handle
// that still holds something.
template <class T>
const T* EntryOf(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

// Back to a fresh situation, the lists emptied but keeping their room.
void Clear(PlaySituation& situation) {
  // Moved out first, because assigning a fresh PlaySituation over them would give up their
  // storage. clear() then drops the entries but keeps the capacity.
  std::vector<BushState> bushes = std::move(situation.bushes);
  std::vector<PressState> presses = std::move(situation.presses);
  std::vector<LooseFruitState> looseFruits = std::move(situation.looseFruits);
  std::vector<BillState> bills = std::move(situation.bills);
  situation = PlaySituation{};
  bushes.clear();
  presses.clear();
  looseFruits.clear();
  bills.clear();
  situation.bushes = std::move(bushes);
  situation.presses = std::move(presses);
  situation.looseFruits = std::move(looseFruits);
  situation.bills = std::move(bills);
}

// The backpack's counts per kind, whether it is full and whether empty, in one pass over its
// slots (as its own queries count them: gone boxes and slots left out).
void ReadBackpack(const PlayerBackpack& backpack, PlaySituation& situation) {
  bool anyFree = false;
  bool anyFilled = false;
  for (const auto& box : backpack.currentBoxes) {
    if (!box) continue;
    for (const auto& slot : box->slots) {
      if (!slot) continue;
      if (slot->type == EFruitType::Empty) {
        anyFree = true;
        continue;
      }
      anyFilled = true;
      // A kind number beyond the array still counts as filled; it is just not tallied.
      if (KindIndex(slot->type) < situation.backpack.size()) ++situation.backpack[KindIndex(slot->type)];
    }
  }
  // With no live slots neither flag was set, so such a backpack reads as full and empty at once.
  situation.backpackFull = !anyFree;
  situation.backpackEmpty = !anyFilled;
}

// The kind a bush grows, from the fruit it was laid out with.
EFruitType KindOf(const Bush& bush) {
  // The first fruit speaks for the whole bush. A bush with nothing laid out gives Empty.
  if (!bush.fruits) return EFruitType::Empty;
  const auto fruits = bush.fruits->object().GetComponentsInChildren<Fruit>(true);
  return fruits.empty() ? EFruitType::Empty : fruits.front()->type;
}

}  // namespace

// ---- Gathering ------------------------------------------------------------------------------

bool SituationReader::Gather(const engine::World& world) {
  *this = SituationReader();
  // The reset above has already happened, so a false return leaves no level or player held and
  // IsCurrent stays false.
  if (!Level::singleton || !Player::singleton) return false;
  world_ = &world;
  level_ = Level::singleton;
  player_ = Player::singleton;
  bushes_ = HandlesInScene<Bush>(world);
  // Read once and kept in step with bushes_ by index, so the kind is still known after the bush is
  // gone.
  for (const auto& bush : bushes_) bushKinds_.push_back(KindOf(*bush));
  presses_ = HandlesInScene<Press>(world);
  fruits_ = HandlesInScene<Fruit>(world);
  dropOffAreas_ = HandlesInScene<DropOffArea>(world);
  // The first shop in hierarchy order is used; without one shop_ stays empty and hasShop reads
  // false.
  if (const auto shops = HandlesInScene<Shop>(world); !shops.empty()) shop_ = shops.front();
  return true;
}

bool SituationReader::IsCurrent() const {
  // Being alive is not enough: both must also still be the present singletons, or the gathered
  // handles belong to another level.
  return level_ && player_ && level_ == Level::singleton.get() && player_ == Player::singleton.get();
}

// ---- Reading --------------------------------------------------------------------------------

PlaySituation SituationReader::Read() const {
  PlaySituation situation;
  Read(situation);
  return situation;
}

void SituationReader::Read(PlaySituation& situation, SituationLists lists) const {
  // Cleared before the check, so an outdated reader gives a blank situation and not the caller's
  // previous numbers.
  Clear(situation);
  if (!IsCurrent()) return;
  situation.levelCompleted = level_->isCompleted;
  ReadAvatar(situation);
  ReadOrders(situation);
  ReadShop(situation);
  situation.hasTruck = level_->pickup && !dropOffAreas_.empty();
  ReadLists(situation, lists);
}

// Appends without clearing, so a list already read must not be asked for again or its entries
// double. After a partial Read, pass the Others() of the lists it was given.
void SituationReader::ReadLists(PlaySituation& situation, SituationLists lists) const {
  if (!IsCurrent()) return;
  if (lists.places) ReadPlaces(situation);
  if (lists.looseFruits) ReadLooseFruits(situation);
  if (lists.bills) ReadBills(situation);
}

void SituationReader::ReadAvatar(PlaySituation& situation) const {
  situation.avatar = GroundPoint(player_->transform().position());
  // Without a backpack the fresh values stand: empty, and not full.
  if (const PlayerBackpack* backpack = player_->backpack.get()) ReadBackpack(*backpack, situation);
  if (const CarryBox* carry = player_->carryBox.get()) {
    for (const auto& slot : carry->placeholders) {
      if (!slot || slot->type == EFruitType::Empty) continue;
      ++situation.bottlesCarried;
      ++situation.carried[KindIndex(slot->type)];
    }
    situation.carryFull = carry->IsFull();
  }
}

void SituationReader::ReadOrders(PlaySituation& situation) const {
  // Paying one bottle lowers every open line of its kind, so a kind owes its largest line.
  for (const BottleCostRef& line : level_->bottleCosts) {
    if (!line || line->amount <= 0) continue;
    std::int32_t& owed = situation.ordersOpen[KindIndex(line->type)];
    // Open lines of 3 and 5 for one kind give 5, not 8.
    owed = std::max(owed, line->amount);
  }
}

void SituationReader::ReadShop(PlaySituation& situation) const {
  const UIShop* window = UIShop::singleton.get();
  situation.hasShop = shop_ && window && window->upgradeButton;
  // Set before the return below, so the money is known even without a shop window.
  situation.dollars = Profile::HasInstance() ? Profile::instance().dollars : 0;
  // The cost then stays 0, but canUpgrade stays false, so the upgrade does not pass for
  // affordable.
  if (!window) return;
  situation.upgradeCost = window->GetUpgradeCost();
  situation.canUpgrade = window->CanUpgrade();
}

void SituationReader::ReadPlaces(PlaySituation& situation) const {
  // One entry per gathered place, gone ones included, so step targets index the lists alike.
  for (std::size_t i = 0; i < bushes_.size(); ++i) {
    const Bush* bush = bushes_[i].get();
    if (!bush) {
      // Without fruit and unreachable, so NearestBushWithFruit passes over it while the entries
      // behind it keep their index.
      situation.bushes.push_back({bushKinds_[i], false, {}, true});
      continue;
    }
    situation.bushes.push_back({bushKinds_[i], bush->HasFruits(), GroundPoint(bush->transform().position()), false});
  }
  for (const auto& handle : presses_) {
    const Press* press = handle.get();
    if (!press) {
      // Unreachable keeps the choice away from this entry; it only holds the index.
      situation.presses.push_back({EFruitType::Empty, 0, 0, 0, false, {}, true});
      continue;
    }
    PressState entry{press->type, press->currentAmount, press->maxAmount, 0, false,
                     GroundPoint(press->transform().position()), false};
    // A press without a pickup box keeps 0 waiting and not full, so no step sends the player to
    // collect there.
    if (press->pickupBox) {
      entry.bottlesWaiting = static_cast<std::int32_t>(std::count_if(
          press->pickupBox->bottles.begin(), press->pickupBox->bottles.end(), [](const auto& b) { return static_cast<bool>(b); }));
      entry.pickupBoxFull = press->pickupBox->GetAvailableBottle() == nullptr;
    }
    situation.presses.push_back(entry);
  }
}

void SituationReader::ReadLooseFruits(PlaySituation& situation) const {
  // Reach is measured from the backpack itself; the avatar's position stands in when there is
  // none.
  const engine::Vec3 backpack = player_->backpack ? player_->backpack->transform().position() : player_->transform().position();
  for (const auto& handle : fruits_) {
    // Fruit that has come to rest beyond the backpack's pull waits for the avatar to walk up.
    const Fruit* fruit = handle.get();
    // Fruit still in the air, or not free to fly to the player, is left out.
    if (!fruit || !fruit->canMoveToPlayer || !fruit->hasHitGround) continue;
    const engine::Vec3 at = fruit->transform().position();
    // Strict, so a fruit exactly at kReachDistance is listed. Height counts in this length,
    // although the stored ground point drops it.
    if (glm::length(at - backpack) < Fruit::kReachDistance) continue;
    situation.looseFruits.push_back({fruit->type, GroundPoint(at)});
  }
}

void SituationReader::ReadBills(PlaySituation& situation) const {
  // Looked up in the world at each reading, because Gather collects no bills.
  Money::BillsInScene(*world_, billsSeen_);
  for (const Money* bill : billsSeen_) {
    if (bill->IsLyingOnGround()) situation.bills.push_back({GroundPoint(bill->transform().position())});
  }
}

// ---- Where a step leads ---------------------------------------------------------------------

engine::Object* SituationReader::TargetObject(const NextStep& step) const {
  if (!IsCurrent()) return nullptr;
  switch (step.kind) {
    case StepKind::Harvest:
      if (const auto* bush = EntryOf(bushes_, step.target); bush && *bush) return &(*bush)->object();
      return nullptr;
    case StepKind::Unload:
      if (const auto* press = EntryOf(presses_, step.target); press && *press) return &(*press)->object();
      return nullptr;
    case StepKind::CollectBottles:
    case StepKind::Wait:
      // Both steps take place at the pickup box, not at the press. A Wait whose target is kNone
      // finds no entry and gives null, which means standing still.
      if (const auto* press = EntryOf(presses_, step.target); press && *press && (*press)->pickupBox) {
        return &(*press)->pickupBox->object();
      }
      return nullptr;
    case StepKind::Deliver:
      // The first drop-off area still alive is taken, not the nearest.
      for (const auto& area : dropOffAreas_) {
        if (area) return &area->object();
      }
      return nullptr;
    case StepKind::Upgrade:
      return shop_ ? &shop_->object() : nullptr;
    // These have no object to follow: fruit and bills go by their point, and Continue is pressed
    // on a window.
    case StepKind::Gather:
    case StepKind::CollectBills:
    case StepKind::Continue:
      return nullptr;
  }
  return nullptr;
}

std::optional<engine::Vec3> SituationReader::TargetPosition(const NextStep& step) const {
  if (!IsCurrent()) return std::nullopt;
  if (step.kind == StepKind::Gather || step.kind == StepKind::CollectBills) {
    // A ground point keeps world z in its y, so it moves back to the third place, and the avatar
    // lends the height. Point (3, 7) with the avatar at height 1 gives (3, 1, 7).
    return engine::Vec3(step.point.x, player_->transform().position().y, step.point.y);
  }
  // The truck's drop-off point is where a player throws from.
  if (step.kind == StepKind::Deliver && level_->pickup && level_->pickup->dropOffLocation) {
    // Goes before the drop-off area's own position, which serves below when the truck has no such
    // point.
    return level_->pickup->dropOffLocation->position();
  }
  // No object means no position, so steps such as Continue end with nothing to point at.
  if (const engine::Object* object = TargetObject(step)) return object->transform().position();
  return std::nullopt;
}

}  // namespace game
