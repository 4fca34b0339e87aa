/*
 * Opens in-memory Ogg Vorbis data with stb_vorbis inside one preallocated block.
 */
#include "engine/audio/VorbisArena.hpp"

#include <climits>
#include <cstdlib>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

VorbisArena::VorbisArena() : bytes_(static_cast<char*>(std::calloc(kVorbisArenaBytes, 1))) {}

void VorbisArena::Free::operator()(char* bytes) const { std::free(bytes); }

stb_vorbis* VorbisArena::Open(std::span<const std::uint8_t> file, int& error) {
  if (!bytes_ || file.size() > static_cast<std::size_t>(INT_MAX)) {
    error = VORBIS_outofmem;
    return nullptr;
  }
  // Every Open offers the whole block anew, so an earlier decoder must be done with before the
  // next one is opened.
  stb_vorbis_alloc arena{bytes_.get(), kVorbisArenaBytes};
  return stb_vorbis_open_memory(file.data(), static_cast<int>(file.size()), &error, &arena);
}

}  // namespace engine
