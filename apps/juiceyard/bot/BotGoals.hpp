#pragma once
// What the bot does next, chosen from what it sees: the play loop of a person who knows the
// game. Harvest the bushes of ordered kinds until the backpack is full, unload at the press of
// that kind, take the bottles from its pickup box, throw them onto the truck, buy a bigger
// backpack when the money allows, and go on to the next level when this one is done.
#include <string_view>

#include "BotView.hpp"

namespace juiceyard::bot {

enum class GoalKind {
  Harvest,         // stand still at bushes[target] until it is bare or the backpack full
  Gather,          // walk up to a loose fruit at `point` so it flies into the backpack
  Unload,          // stand still at presses[target] while the backpack holds its kind
  CollectBottles,  // stand at the pickup box of presses[target] until it is empty or hands full
  Deliver,         // stand still at the truck until every carried bottle is thrown
  Upgrade,         // stand at the shop and press its upgrade button
  Wait,            // nothing to do: wait at the pickup box of presses[target] (or stand still)
  Continue,        // the level is complete: press Continue on the victory window
};

struct Goal {
  GoalKind kind = GoalKind::Wait;
  int target = -1;
  engine::Vec2 point{0.0f};

  friend bool operator==(const Goal&, const Goal&) = default;
};

std::string_view GoalName(GoalKind kind);

// The goal for this moment, from scratch.
Goal ChooseGoal(const BotView& view);
// Whether a goal chosen earlier has run its course (Wait always has: it is re-chosen each time).
bool IsGoalFinished(const Goal& goal, const BotView& view);

}  // namespace juiceyard::bot
