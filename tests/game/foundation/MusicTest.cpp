// The game's music (assets/audio/music.ogg, played by the start scene for the whole run).
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "DecodeWhole.hpp"
#include "engine/audio/AudioAssets.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/VorbisDecoder.hpp"
#include "engine/core/Assets.hpp"

namespace {

using testsupport::DecodeOnce;

TEST(Music, TheShippedMusicIsAStreamedSixteenSecondLoop) {
  engine::AssetLibrary assets;
  assets.SetRoot(JY_ASSETS_DIR);
  engine::RegisterAudioAssets(assets);
  std::string error;
  const auto music = assets.Load<engine::AudioClip>("music", error);
  ASSERT_TRUE(music) << error;
  ASSERT_TRUE(music->stream()) << "music is streamed, not decoded whole";
  EXPECT_EQ(music->frameCount(), 16 * engine::AudioMixer::kSampleRate);
  EXPECT_LT(music->stream()->bytes().size(), 300'000u);
  // Across the loop point the music moves no more than it does from one frame to the next within it.
  const std::vector<float> once = DecodeOnce(*music);
  ASSERT_EQ(static_cast<std::int64_t>(once.size()), music->frameCount() * music->channels());
  const int channels = music->channels();
  double largestStep = 0.0;
  for (std::size_t k = channels; k < once.size(); ++k) largestStep = std::max(largestStep, std::abs(double(once[k] - once[k - channels])));
  for (int channel = 0; channel < channels; ++channel) {
    EXPECT_LE(std::abs(double(once[channel] - once[once.size() - channels + channel])), largestStep) << "channel " << channel;
  }
}

}  // namespace
