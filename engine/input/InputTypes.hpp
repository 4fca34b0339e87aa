#pragma once

namespace engine {

// Registers the input layer's component types for scene loading.
void RegisterInputTypes();

}  // namespace engine
