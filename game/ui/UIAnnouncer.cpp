/*
 * Compares this frame's backpack and order state with what was remembered from the last and
 * announces the transitions. Both watchers store the new state whether or not they spoke, which
 * keeps a lasting condition from repeating its message. Messages go through the announcements
 * singleton and are dropped when there is none.
 */
#include "game/ui/UIAnnouncer.hpp"

#include <algorithm>

#include "game/foundation/Level.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/ui/UIAnnouncements.hpp"

namespace game {

namespace {

const engine::Color kFullColor{1.0f, 0.36f, 0.22f, 1.0f};
const engine::Color kPaidColor{0.55f, 0.90f, 0.30f, 1.0f};

void Announce(const std::string& text, const engine::Color& color) {
  if (UIAnnouncements::singleton) UIAnnouncements::singleton->Show(text, color);
}

}  // namespace

std::string UIAnnouncer::PaidMessage(EFruitType type) {
  switch (type) {
    case EFruitType::Orange: return "Orange order paid!";
    case EFruitType::Pomegrade: return "Pomegranate order paid!";
    case EFruitType::Apple: return "Apple order paid!";
    default: return "Order paid!";
  }
}

void UIAnnouncer::onLateFrame() {
  WatchBackpack();
  WatchOrders();
}

void UIAnnouncer::WatchBackpack() {
  const PlayerBackpack* backpack = Player::singleton ? Player::singleton->backpack.get() : nullptr;
  const bool completed = Level::IsCurrentCompleted();
  // A completed level counts as not full, so a backpack that fills as the level ends stays silent.
  const bool full = backpack && !completed && backpack->IsFull();
  if (full && !wasFull_) Announce(kFullMessage, kFullColor);
  wasFull_ = full;
}

void UIAnnouncer::WatchOrders() {
  if (!Level::singleton) return;
  const std::vector<BottleCostRef>& lines = Level::singleton->bottleCosts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const BottleCostRef& line = lines[i];
    if (!line) continue;
    WatchedLine* known = Watched(i, line);
    if (!known) {
      // A line seen for the first time is recorded without a message, even if it is already at
      // zero.
      lines_.emplace_back(line, line->amount);
      continue;
    }
    // Going from 2 to 0 announces; 2 to 1 or 0 to 0 does not.
    if (known->second > 0 && line->amount <= 0) Announce(PaidMessage(line->type), kPaidColor);
    known->second = line->amount;
  }
}

// The level keeps its lines in one order, so line i is first looked for at entry i: a frame costs
// one look per line, not one search.
UIAnnouncer::WatchedLine* UIAnnouncer::Watched(std::size_t index, const BottleCostRef& line) {
  // An expired entry locks to null and cannot match, since the caller skips null lines.
  if (index < lines_.size() && lines_[index].first.lock() == line) return &lines_[index];
  auto known = std::find_if(lines_.begin(), lines_.end(), [&](const auto& entry) { return entry.first.lock() == line; });
  return known == lines_.end() ? nullptr : &*known;
}

}  // namespace game
