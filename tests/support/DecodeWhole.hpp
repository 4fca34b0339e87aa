#pragma once
// Every frame of one pass of a streamed clip, read through a decoder in blocks the way a voice
// reads it.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/VorbisDecoder.hpp"

namespace testsupport {

inline std::vector<float> DecodeOnce(const engine::AudioClip& clip) {
  std::string error;
  auto decoder = engine::VorbisDecoder::Open(clip.stream(), error);
  EXPECT_TRUE(decoder) << error;
  std::vector<float> all;
  if (!decoder) return all;
  for (std::int64_t first = 0;; first += 1000) {
    const auto window = decoder->Window(first, 1000, false);
    if (window.empty()) break;
    all.insert(all.end(), window.begin(), window.end());
  }
  return all;
}

}  // namespace testsupport
