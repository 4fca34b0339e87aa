#pragma once
// stb_vorbis takes the sizes in a file's setup header on trust: a few damaged bytes can make it
// fill gigabytes of tables. So every open carves all its memory from one fixed arena, and a file
// that needs more fails as out of memory instead of taking the machine's.
#include <cstdint>
#include <memory>
#include <span>

struct stb_vorbis;

namespace engine {

// About ten times what the shipped music needs (180 KB).
inline constexpr int kVorbisArenaBytes = 2 << 20;

class VorbisArena {
 public:
  VorbisArena();

  // Null with stb_vorbis's error code when the file cannot be opened; the result lives in this
  // arena and must be closed before it goes.
  stb_vorbis* Open(std::span<const std::uint8_t> file, int& error);

 private:
  struct Free {
    void operator()(char* bytes) const;
  };
  // Zeroed, so what stb_vorbis reads back while cleaning up after a damaged header is null; from
  // calloc, so the pages stb_vorbis never touches cost no memory.
  std::unique_ptr<char[], Free> bytes_;
};

}  // namespace engine
