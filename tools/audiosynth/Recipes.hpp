#pragma once
// One recipe per clip the game plays; each returns the clip already levelled and click-free.
#include <span>

#include "Clip.hpp"

namespace audiosynth {

struct Recipe {
  const char* fileName;
  Clip (*make)();
};

// Effects peak at -3 dBFS and fade at both ends.
Clip MakeButton();
Clip MakeWoodHit();
Clip MakeUpgrade();

// Loops render their tails around the loop point instead of fading, so they repeat seamlessly.
Clip MakePressWork();
Clip MakeMusic();

std::span<const Recipe> AllRecipes();

}  // namespace audiosynth
