/*
 * Writes the run's profile to the preference store from a repeating one-second timer, and tells
 * whether a given world holds a component that is doing so.
 */
#include "game/foundation/SettingsManager.hpp"

#include "engine/core/World.hpp"
#include "game/foundation/Profile.hpp"

namespace game {

void SettingsManager::Describe(engine::TypeBuilder<SettingsManager>& type) {
  type.Name("SettingsManager");
  type.Operation("Run", &SettingsManager::Run);
}

void SettingsManager::onCreate() { InvokeRepeating([this] { Run(); }, 1.0f, 1.0f); }

void SettingsManager::onDestroyed() { CancelAllTimers(); }

void SettingsManager::Run() { Profile::instance().Save(); }

// An inactive manager is passed over and the search goes on; a world without roots gives false.
bool SettingsManager::IsSaving(const engine::World& world) {
  for (const engine::Object* root : world.roots()) {
    for (const SettingsManager* manager : root->GetComponentsInChildren<SettingsManager>()) {
      if (manager->IsActiveAndAlive()) return true;
    }
  }
  return false;
}

}  // namespace game
