#pragma once

namespace game {

// Registers every component type of the game for scene loading by name.
void RegisterGameTypes();

}  // namespace game
