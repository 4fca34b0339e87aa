#pragma once
// Every light vibration pulse of the game goes through here, so one switch can silence them.
namespace engine {
class World;
}

namespace game {

// A light impact pulse on the world's haptics service, when there is one and the player has not
// turned vibration off in the profile's settings.
void LightHaptic(engine::World& world);

}  // namespace game
