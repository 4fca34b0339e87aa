/*
 * Builds the line by switching on the step and splicing in a fruit or juice name where the wording
 * needs one.
 */
#include "game/guide/GuideText.hpp"

namespace game {

namespace {

// Empty leaves the switch for the generic word, so Gather without a kind still reads "Pick up the
// fruit on the ground".
std::string Plural(EFruitType kind) {
  switch (kind) {
    case EFruitType::Orange: return "oranges";
    case EFruitType::Pomegrade: return "pomegranates";
    case EFruitType::Apple: return "apples";
    case EFruitType::Empty: break;
  }
  return "fruit";
}

std::string Juice(EFruitType kind) {
  switch (kind) {
    case EFruitType::Orange: return "orange juice";
    case EFruitType::Pomegrade: return "pomegranate juice";
    case EFruitType::Apple: return "apple juice";
    case EFruitType::Empty: break;
  }
  return "juice";
}

}  // namespace

std::string GuideLine(StepKind step, EFruitType kind) {
  switch (step) {
    case StepKind::Harvest: return "Stand by the bush to pick " + Plural(kind);
    case StepKind::Gather: return "Pick up the " + Plural(kind) + " on the ground";
    case StepKind::Unload: return "Bring the " + Plural(kind) + " to the press";
    case StepKind::CollectBottles: return "Take the " + Juice(kind);
    case StepKind::Deliver: return "Carry the bottles to the truck";
    case StepKind::CollectBills: return "Pick up the money by the truck";
    case StepKind::Upgrade: return "Buy a bigger backpack at the shop";
    // Here the kind only picks between two sentences and is not named in either.
    case StepKind::Wait: return kind == EFruitType::Empty ? "Wait for the fruit to grow back" : "Wait by the press for bottles";
    case StepKind::Continue: return "Tap Continue for the next level";
  }
  // Reached only by a value outside the enumerators, since each listed step returns above.
  return {};
}

}  // namespace game
