#pragma once
// Every light vibration pulse of the game goes through here, so one switch can silence them.
namespace engine {
class World;
}

namespace game {

// A light impact pulse on the world's haptics service, when there is one.
void LightHaptic(engine::World& world);

}  // namespace game
