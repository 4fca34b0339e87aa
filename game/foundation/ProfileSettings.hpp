#pragma once
// Player options stored with the profile; all on for a new profile.
namespace game {

struct ProfileSettings {
  bool isMusicEnabled = true;
  bool useVibrations = true;
  bool displayAds = true;
};

}  // namespace game
