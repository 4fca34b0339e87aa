#pragma once
// Player options stored with the profile; all on for a new profile.
#include "engine/core/TypeInfo.hpp"

namespace game {

struct ProfileSettings {
  bool isMusicEnabled = true;
  bool useVibrations = true;
  bool displayAds = true;

  static void Describe(engine::RecordBuilder<ProfileSettings>& record) {
    record.Field("isMusicEnabled", &ProfileSettings::isMusicEnabled);
    record.Field("useVibrations", &ProfileSettings::useVibrations);
    record.Field("displayAds", &ProfileSettings::displayAds);
  }
};

}  // namespace game
