/*
 * Checks the profile's vibration setting first, then pulses through the world's haptics service if
 * one is found.
 */
#include "game/util/Haptic.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Haptics.hpp"
#include "game/foundation/Profile.hpp"

namespace game {

void LightHaptic(engine::World& world) {
  if (!Profile::instance().settings.useVibrations) return;
  if (auto* haptics = world.Find<engine::Haptics>()) haptics->LightImpact();
}

}  // namespace game
