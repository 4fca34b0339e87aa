#pragma once
// What the player should do next, chosen from the situation: the play loop of a person who knows
// the game. Harvest the bushes of ordered kinds until the backpack is full, unload at the press of
// that kind, take the bottles from its pickup box, throw them onto the truck, pick up the money
// left lying, buy a bigger backpack when the money allows, and go on to the next level when this
// one is done. The guide shows this choice and the bot plays it, so the two never disagree.
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/TypeInfo.hpp"
#include "game/guide/PlaySituation.hpp"

namespace game {

enum class StepKind {
  Harvest,         // stand still at bushes[target] until it is bare or the backpack full
  Gather,          // walk up to a loose fruit at `point` so it flies into the backpack
  Unload,          // stand still at presses[target] while the backpack holds its kind
  CollectBottles,  // stand at the pickup box of presses[target] until it is empty or hands full
  Deliver,         // stand still at the truck until every carried bottle is thrown
  CollectBills,    // walk up to the bill at `point` so it is drawn into the backpack
  Upgrade,         // stand at the shop and press its upgrade button
  Wait,            // nothing to do: wait at the pickup box of presses[target] (or stand still)
  Continue,        // the level is complete: press Continue on the victory window
};

struct NextStep {
  StepKind kind = StepKind::Wait;
  int target = -1;
  engine::Vec2 point{0.0f};

  // Once at the place, stand there: the work is done by standing (or waiting) in it. Steps
  // without it are done by reaching their point.
  bool IsStandStill() const { return kind != StepKind::Gather && kind != StepKind::CollectBills; }

  friend bool operator==(const NextStep&, const NextStep&) = default;
};

std::string_view StepName(StepKind kind);

// The step for this moment, from scratch.
NextStep ChooseNextStep(const PlaySituation& situation);
// Whether a step chosen earlier has run its course (Wait always has: it is re-chosen each time).
bool IsStepFinished(const NextStep& step, const PlaySituation& situation);
// The lists IsStepFinished looks at for this step; the others may be left unread.
SituationLists ListsToJudge(const NextStep& step);

}  // namespace game

namespace engine {

template <>
struct EnumNames<game::StepKind> {
  using E = game::StepKind;
  static constexpr std::array<std::pair<E, std::string_view>, 9> entries{
      {{E::Harvest, "Harvest"}, {E::Gather, "Gather"}, {E::Unload, "Unload"}, {E::CollectBottles, "CollectBottles"},
       {E::Deliver, "Deliver"}, {E::CollectBills, "CollectBills"}, {E::Upgrade, "Upgrade"}, {E::Wait, "Wait"},
       {E::Continue, "Continue"}}};
};

}  // namespace engine
