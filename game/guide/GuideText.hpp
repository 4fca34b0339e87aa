#pragma once
// The guide's one line for a step, in the game's own words: short enough for a phone's width.
#include <string>

#include "game/guide/NextStep.hpp"

namespace game {

// `kind` is the fruit the step is about (Empty when it is about none).
std::string GuideLine(StepKind step, EFruitType kind);

}  // namespace game
