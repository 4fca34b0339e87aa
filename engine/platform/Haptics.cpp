/*
 * Counts each light impact, then calls the rumble callback if one is set.
 */
#include "engine/platform/Haptics.hpp"

namespace engine {

void Haptics::SetRumble(std::function<void()> rumble) { this->rumble = std::move(rumble); }

void Haptics::LightImpact() {
  ++lightImpactCount;
  if (rumble) rumble();
}

}  // namespace engine
