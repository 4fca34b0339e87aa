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
Clip MakeLevelComplete();

// Cues that answer the player's actions peak lower: -5 dBFS, and -7 dBFS for those that come in
// runs (fruit, bottles, coins, refusals), so a run of them stays under the music.
Clip MakeFruitPop();
Clip MakeBackpackFull();
Clip MakeBottleLand();
Clip MakeOrderPaid();
Clip MakeCoin();
Clip MakeTruckLeave();
Clip MakeDenied();

// Loops render their tails around the loop point instead of fading, so they repeat seamlessly.
Clip MakePressWork();
Clip MakeMusic();

std::span<const Recipe> AllRecipes();

}  // namespace audiosynth
