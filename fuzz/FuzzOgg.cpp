// Ogg Vorbis files: any bytes either open as a streamed clip or fail with a message; a clip that
// opens plays (once, looped, and after a seek) without crashing, however damaged its pages are.
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>

#include "FuzzSupport.hpp"
#include "engine/audio/OggFile.hpp"
#include "engine/audio/VorbisDecoder.hpp"

namespace {

// Enough windows to cross a few pages; a damaged header may claim billions of frames.
constexpr int kMostWindows = 16;

void Play(engine::VorbisDecoder& decoder, bool loop) {
  std::int64_t first = 0;
  for (int window = 0; window < kMostWindows; ++window) {
    const std::span<const float> frames = decoder.Window(first, engine::VorbisDecoder::kWindowFrames, loop);
    if (frames.empty()) break;
    first += static_cast<std::int64_t>(frames.size()) / decoder.channels();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto clip = engine::DecodeOgg(std::span<const std::uint8_t>(data, size), "fuzz", error);
  if (!clip) {
    if (error.empty()) std::abort();
    return 0;
  }
  auto decoder = engine::VorbisDecoder::Open(clip->stream(), error);
  if (!decoder) return 0;
  Play(*decoder, false);
  Play(*decoder, true);
  (void)decoder->Window(decoder->frameCount() / 2, 256, false);
  (void)decoder->Window(decoder->frameCount() - 1, 256, true);
  return 0;
}
