#pragma once
// The audio layer's component types, registered by name for scene loading.

namespace engine {

void RegisterAudioTypes();

}  // namespace engine
