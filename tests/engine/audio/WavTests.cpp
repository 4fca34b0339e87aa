/*
 * Tests the WAV path from file bytes to a clip: decoding, resampling to the mixer's rate, error
 * texts and loading by name. Good cases write a ramp in a given layout, load it and compare
 * samples with the value their time implies, which catches errors in scale, length and channel
 * order together. Bad cases pair broken bytes with a piece of the message LoadWav must give. The
 * asset tests then show how the library treats a broken file differently from a missing one.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.hpp"
#include "engine/audio/AudioAssets.hpp"
#include "engine/audio/WavFile.hpp"
#include "engine/core/Assets.hpp"

namespace engine {
namespace {

using test::MakeWav;
using test::WavLayout;

// One layout to decode. The expected frames are counted after resampling, so 0.5 s at 22050 Hz is
// 24000 and not 11025.
struct GoodWav {
  const char* label;
  WavLayout layout;
  double seconds;
  std::int64_t expectedFrames;
  float tolerance;  // quantisation of the format plus interpolation
  bool extraChunk = false;
};

class WavDecoding : public ::testing::TestWithParam<GoodWav> {};

TEST_P(WavDecoding, DecodesScalesAndResamplesToTheMixerRate) {
  const GoodWav& c = GetParam();
  // Length at the source rate: 0.25 s at 44100 Hz is 11025 frames, which must come out as 12000.
  const int sourceFrames = static_cast<int>(std::lround(c.seconds * c.layout.sampleRate));
  test::TempFolder folder;
  const auto path = folder.path / "ramp.wav";
  test::WriteBytes(path, MakeWav(c.layout, test::Ramp(sourceFrames, c.layout.channels), c.extraChunk));

  std::string error;
  auto clip = LoadWav(path, error);
  ASSERT_TRUE(clip) << error;
  // The clip takes its name from the file, without folder or extension.
  EXPECT_EQ(clip->name(), "ramp");
  EXPECT_EQ(clip->channels(), c.layout.channels);
  EXPECT_EQ(clip->frameCount(), c.expectedFrames);
  // The ramp survives decoding and resampling: at every point of the clip the value matches its
  // time, and the right channel mirrors the left.
  for (std::int64_t frame = 0; frame < clip->frameCount(); frame += 997) {
    // The ramp depends only on relative time, so dividing by the resampled length gives the right
    // value at any source rate. Frame 23928 of 48000 should read -0.0015.
    const float expected = -0.5f + static_cast<float>(frame) / static_cast<float>(c.expectedFrames);
    const float left = clip->samples()[frame * c.layout.channels];
    // One 16-bit step is about 0.00003, so a tolerance of 0.0001 allows for rounding and
    // interpolation but not for a wrong scale.
    EXPECT_NEAR(left, expected, c.tolerance) << "frame " << frame;
    if (c.layout.channels == 2) {
      EXPECT_NEAR(clip->samples()[frame * 2 + 1], -expected, c.tolerance) << "frame " << frame;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WavDecoding,
    ::testing::Values(GoodWav{"Pcm16Mono48k", {1, 1, 48000, 16}, 1.0, 48000, 1e-4f},
                      GoodWav{"Pcm16Mono22k", {1, 1, 22050, 16}, 1.0, 48000, 1e-4f},
                      GoodWav{"Pcm16Stereo44k", {1, 2, 44100, 16}, 1.0, 48000, 1e-4f},
                      GoodWav{"Pcm16MonoHalfSecond22k", {1, 1, 22050, 16}, 0.5, 24000, 1e-4f},
                      GoodWav{"Pcm16Stereo48k", {1, 2, 48000, 16}, 0.25, 12000, 1e-4f},
                      GoodWav{"ExtensiblePcm16Stereo", {0xFFFE, 2, 48000, 16}, 0.25, 12000, 1e-4f},
                      GoodWav{"OddChunkBeforeData", {1, 1, 44100, 16}, 0.25, 12000, 1e-4f, true}),
    [](const ::testing::TestParamInfo<GoodWav>& info) { return std::string(info.param.label); });

TEST(Resampling, InterpolatesLinearlyBetweenSourceFrames) {
  const std::vector<float> stereo{0.0f, 1.0f, 1.0f, -1.0f};
  // Doubling the rate reads source positions 0, 0.5, 1 and 1.5. The second frame is the average of
  // its neighbours in each channel, and the last has nothing after it, so it repeats the final
  // frame.
  EXPECT_EQ(ResampleLinear(stereo, 2, 24000, 48000),
            (std::vector<float>{0.0f, 1.0f, 0.5f, 0.0f, 1.0f, -1.0f, 1.0f, -1.0f}));
  const std::vector<float> mono{0.0f, 0.25f, 0.5f, 0.75f};
  // Halving the rate takes positions 0 and 2 as they are, without averaging in the frames between.
  EXPECT_EQ(ResampleLinear(mono, 1, 48000, 24000), (std::vector<float>{0.0f, 0.5f}));
}

struct BadWav {
  const char* label;
  std::vector<std::uint8_t> bytes;
  const char* expected;  // part of the error text
};

// Takes its own copy, so one good file can serve several cases; sizes must not exceed the
// original, or zeros would be added.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<BadWav> BadWavs() {
  // 100 mono frames make 244 bytes: 44 of headers and 200 of samples. The cuts below rely on this
  // layout.
  const auto good = MakeWav({1, 1, 48000, 16}, test::Ramp(100, 1));
  auto noData = good;
  // The data identifier sits at byte 36: 12 bytes of RIFF header, 8 of fmt chunk header and 16 of
  // fmt. Renaming it leaves a well-formed chunk of another kind.
  std::memcpy(&noData[36], "junk", 4);
  // Sixteen bytes end just after the "fmt " identifier, before its size. Taking 31 bytes off the
  // end leaves 169 of the 200 the data chunk promises. For three channels, the 30 mono samples
  // serve as 10 frames.
  return {
      {"Empty", {}, "not a WAV file"},
      {"Garbage", Text("this is not a sound file at all, only text"), "RIFF or WAVE identifiers"},
      {"HeaderOnly", Cut(good, 16), "Missing fmt chunk"},
      {"CutInsideData", Cut(good, good.size() - 31), "Could not read data of WAVE data chunk"},
      {"NoDataChunk", noData, "Missing data chunk"},
      {"TwelveBitPcm", MakeWav({1, 1, 48000, 12}, {}), "12-bit PCM format not supported"},
      {"ThreeChannels", MakeWav({1, 3, 48000, 16}, test::Ramp(30, 1)), "3 channels"},
      {"AdpcmFormat", MakeWav({2, 1, 48000, 16}, test::Ramp(30, 1)), "MS ADPCM"},
      {"ZeroRate", MakeWav({1, 1, 0, 16}, test::Ramp(30, 1)), "Invalid sample rate"},
      // The shipped clips are 16-bit; other sample sizes SDL reads are refused, not converted.
      {"Pcm8", MakeWav({1, 1, 48000, 8}, test::Ramp(30, 1)), "16-bit PCM only"},
      {"Pcm24", MakeWav({1, 2, 48000, 24}, test::Ramp(30, 2)), "16-bit PCM only"},
      {"Pcm32", MakeWav({1, 1, 44100, 32}, test::Ramp(30, 1)), "16-bit PCM only"},
      {"Float32", MakeWav({3, 2, 22050, 32}, test::Ramp(30, 2)), "16-bit PCM only"},
  };
}

class WavErrors : public ::testing::TestWithParam<BadWav> {};

TEST_P(WavErrors, NameTheFileAndTheProblem) {
  test::TempFolder folder;
  const auto path = folder.path / "broken.wav";
  test::WriteBytes(path, GetParam().bytes);
  std::string error;
  EXPECT_FALSE(LoadWav(path, error));
  // The full path must be in the message, not just the file name, so the user can find the file.
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Files, WavErrors, ::testing::ValuesIn(BadWavs()),
                         [](const ::testing::TestParamInfo<BadWav>& info) { return std::string(info.param.label); });

// A plain test beside the parameterised suite: there are no bytes to write, since the file must
// not exist.
TEST(WavErrors, MissingFileSaysItCannotBeOpened) {
  std::string error;
  EXPECT_FALSE(LoadWav("/nonexistent/folder/gone.wav", error));
  EXPECT_NE(error.find("gone.wav: cannot open"), std::string::npos) << error;
}

// Sets up a scratch root holding one good and one broken WAV in its audio folder, with warnings
// captured from before the loader is registered.
class AudioClipAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteBytes(folder.path / "audio" / "wood_hit.wav", MakeWav({1, 1, 22050, 16}, test::Ramp(2205, 1)));
    // Eight bytes that begin like a WAV but hold no WAVE identifier, so the file is found and then
    // fails to decode.
    test::WriteBytes(folder.path / "audio" / "broken.wav", Text("RIFF...."));
    assets.SetRoot(folder.path);
    RegisterAudioAssets(assets);
  }

  test::TempFolder folder;
  test::LogCapture log;
  AssetLibrary assets;
};

TEST_F(AudioClipAssets, LoadsByNameFromTheAudioFolder) {
  std::string error;
  auto clip = assets.Load<AudioClip>("wood_hit", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "wood_hit");
  // 2205 frames at 22050 Hz last 0.1 s, which is 4800 frames at the mixer's rate.
  EXPECT_EQ(clip->frameCount(), 4800);
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(AudioClipAssets, UnreadableFileWarnsOnceAndLoadsAsSilence) {
  std::string error;
  auto first = assets.Load<AudioClip>("broken", error);
  auto second = assets.Load<AudioClip>("broken", error);
  ASSERT_TRUE(first);
  // The same pointer shows that the silent clip is kept after the first failure, which is also why
  // only one warning appears.
  EXPECT_EQ(first, second);
  EXPECT_TRUE(first->IsSilent());
  EXPECT_EQ(first->name(), "broken");
  const auto warnings = log.Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find((folder.path / "audio" / "broken.wav").string()), std::string::npos) << warnings[0];
}

TEST_F(AudioClipAssets, MissingFileIsAnUnknownAsset) {
  std::string error;
  EXPECT_FALSE(assets.Load<AudioClip>("no_such_sound", error));
  EXPECT_NE(error.find("unknown audio clip \"no_such_sound\""), std::string::npos) << error;
  EXPECT_NE(error.find("no_such_sound.wav"), std::string::npos) << error;
  // A missing file is reported only through the null result and the error text; the log warning is
  // for files that exist but cannot be read.
  EXPECT_TRUE(log.Warnings().empty());
}

}  // namespace
}  // namespace engine
