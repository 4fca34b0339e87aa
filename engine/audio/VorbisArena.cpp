#include "engine/audio/VorbisArena.hpp"

#include <climits>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

stb_vorbis* VorbisArena::Open(std::span<const std::uint8_t> file, int& error) {
  if (file.size() > static_cast<std::size_t>(INT_MAX)) {
    error = VORBIS_outofmem;
    return nullptr;
  }
  stb_vorbis_alloc arena{bytes_.get(), kVorbisArenaBytes};
  return stb_vorbis_open_memory(file.data(), static_cast<int>(file.size()), &error, &arena);
}

}  // namespace engine
