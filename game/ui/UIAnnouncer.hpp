#pragma once
// The few moments the game tells the player about through the announcements: the backpack has
// just filled up, an order line has just been paid off. (The shop announces its own upgrades.)
// Watches for the change from one frame to the next, so each moment is told once.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/foundation/BottleCost.hpp"

namespace game {

class UIAnnouncer : public engine::Component {
 public:
  // Hooks
  // Deliveries and fruit land before it: physics steps and onFrame run first.
  void onLateFrame() override;

  // What the player reads.
  static std::string PaidMessage(EFruitType type);
  static constexpr const char* kFullMessage = "Backpack is full!";

  static void Describe(engine::TypeBuilder<UIAnnouncer>& type) { type.Name("UIAnnouncer"); }

 private:
  void WatchBackpack();
  void WatchOrders();
  using WatchedLine = std::pair<std::weak_ptr<BottleCost>, std::int32_t>;
  WatchedLine* Watched(std::size_t index, const BottleCostRef& line);

  bool wasFull_ = false;
  // Each order line with the amount it had last frame.
  std::vector<WatchedLine> lines_;
};

}  // namespace game
