#include "game/util/Haptic.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Haptics.hpp"

namespace game {

void LightHaptic(engine::World& world) {
  if (auto* haptics = world.Find<engine::Haptics>()) haptics->LightImpact();
}

}  // namespace game
