/*
 * Adds AudioSource to the global type registry, using its Describe function.
 */
#include "engine/audio/AudioTypes.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

void RegisterAudioTypes() { TypeRegistry::Global().Register<AudioSource>(); }

}  // namespace engine
