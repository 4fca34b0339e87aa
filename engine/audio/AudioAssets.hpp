#pragma once
// Audio clips as named assets: "wood_hit" is <assets root>/audio/wood_hit.wav, or wood_hit.ogg
// (streamed) when there is no WAV file.
#include "engine/core/Assets.hpp"

namespace engine {

// A missing file is an unknown asset (an error for whoever names it); a file that cannot be read
// gives one warning naming it and loads as a silent clip, so the game plays on.
void RegisterAudioAssets(AssetLibrary& assets);

}  // namespace engine
