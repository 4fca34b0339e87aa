#pragma once
// What the bot knows of the level at one moment: plain numbers read off the scene, the way a
// player reads the screen. Goal choice works on this alone, so it is tested without a scene.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/foundation/Vocabulary.hpp"

namespace juiceyard::bot {

using game::EFruitType;

// Per fruit kind, indexed by the kind's number (Empty at 0 stays unused).
using PerKind = std::array<std::int32_t, 4>;
inline std::size_t KindIndex(EFruitType type) { return static_cast<std::size_t>(type); }
inline constexpr std::array<EFruitType, 3> kFruitKinds{EFruitType::Orange, EFruitType::Pomegrade, EFruitType::Apple};

struct BushView {
  EFruitType type = EFruitType::Empty;
  bool hasFruits = false;
  engine::Vec2 position{0.0f};
  // The bot gave up on reaching it for a while.
  bool unreachable = false;
};

struct PressView {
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
struct LooseFruitView {
  EFruitType type = EFruitType::Empty;
  engine::Vec2 position{0.0f};
};

struct BotView {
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
  std::int32_t upgradeCost = 0;
  bool canUpgrade = false;

  bool hasTruck = false;
  bool truckUnreachable = false;

  std::vector<BushView> bushes;
  std::vector<PressView> presses;
  std::vector<LooseFruitView> looseFruits;

  bool IsOrdered(EFruitType type) const { return ordersOpen[KindIndex(type)] > 0; }
  bool IsUpgradeAffordable() const { return hasShop && canUpgrade && dollars >= upgradeCost; }
};

}  // namespace juiceyard::bot
