#pragma once
// Saves the profile once a second, from a second after it is created until it is destroyed.
#include "engine/core/Component.hpp"

namespace game {

class SettingsManager : public engine::Component {
 public:
  void onCreate() override;
  void onDestroyed() override;

  void Run();

  // Whether a live SettingsManager is saving in this world; the orderly-exit save follows the
  // same rule, so a run that never reached the saving stage writes nothing.
  static bool IsSaving(const engine::World& world);

  static void Describe(engine::TypeBuilder<SettingsManager>& type);
};

}  // namespace game
