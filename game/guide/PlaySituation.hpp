#pragma once
// The level at one moment as plain numbers, the way a player reads the screen: what the next
// step is chosen from. The choice works on this alone, so it is tested without a scene.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/foundation/Vocabulary.hpp"

namespace game {

// Ground points are (world x, world z).
inline engine::Vec2 GroundPoint(const engine::Vec3& world) { return {world.x, world.z}; }

// Per fruit kind, indexed by the kind's number (Empty at 0 stays unused).
using PerKind = std::array<std::int32_t, 4>;
inline std::size_t KindIndex(EFruitType type) { return static_cast<std::size_t>(type); }
inline constexpr std::array<EFruitType, 3> kFruitKinds{EFruitType::Orange, EFruitType::Pomegrade, EFruitType::Apple};

struct BushState {
  EFruitType type = EFruitType::Empty;
  bool hasFruits = false;
  engine::Vec2 position{0.0f};
  // Left alone for now (the bot gave up reaching it, or there is no place to stand).
  bool unreachable = false;
};

struct PressState {
  EFruitType type = EFruitType::Empty;
  std::int32_t currentAmount = 0;
  std::int32_t maxAmount = 0;
  // Bottles that landed in its pickup box and wait to be taken.
  std::int32_t bottlesWaiting = 0;
  // No free slot left there: the press stands still until bottles are taken.
  bool pickupBoxFull = false;
  engine::Vec2 position{0.0f};
  bool unreachable = false;

  bool AcceptsFruit() const { return currentAmount < maxAmount; }
};

// A fruit lying on the ground out of the backpack's reach.
struct LooseFruitState {
  EFruitType type = EFruitType::Empty;
  engine::Vec2 position{0.0f};
};

// A money bill at rest on the ground, out of the backpack's pull.
struct BillState {
  engine::Vec2 position{0.0f};
};

struct PlaySituation {
  bool levelCompleted = false;
  engine::Vec2 avatar{0.0f};

  // Backpack
  PerKind backpack{};
  bool backpackFull = false;
  bool backpackEmpty = true;

  // Carry box: claimed slots count, as the game counts them.
  std::int32_t bottlesCarried = 0;
  PerKind carried{};
  bool carryFull = false;

  // Orders: bottles still owed, per kind.
  PerKind ordersOpen{};

  // Shop
  bool hasShop = false;
  bool shopUnreachable = false;
  std::int32_t dollars = 0;
  std::int64_t upgradeCost = 0;
  bool canUpgrade = false;

  bool hasTruck = false;
  bool truckUnreachable = false;

  std::vector<BushState> bushes;
  std::vector<PressState> presses;
  std::vector<LooseFruitState> looseFruits;
  std::vector<BillState> bills;

  bool IsOrdered(EFruitType type) const { return ordersOpen[KindIndex(type)] > 0; }
  bool IsUpgradeAffordable() const { return hasShop && canUpgrade && dollars >= upgradeCost; }
};

// The lists of a situation, which cost the most to read: a reader that needs only some asks for those.
struct SituationLists {
  bool places = false;  // bushes and presses
  bool looseFruits = false;
  bool bills = false;

  static constexpr SituationLists All() { return {true, true, true}; }
  // The lists this one leaves out.
  constexpr SituationLists Others() const { return {!places, !looseFruits, !bills}; }
};

}  // namespace game
