/*
 * Tests Ogg Vorbis clips from decoding to playback: good fixtures are compared with the sine they
 * hold, mixed through AudioMixer in silent and device mode, and loaded by name through
 * AssetLibrary. The playback tests decode the clip once with DecodeOnce and use that as the
 * reference for what the mixer puts out, so mixing is checked apart from the encoder's error.
 * Damaged inputs are mostly made by editing the bytes of the good mono file in memory. They must
 * either be refused with a message or, when only audio pages are hit, still give finite samples in
 * range.
 */
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AudioTestSupport.hpp"
#include "DecodeWhole.hpp"
#include "ScopedAudioDriver.hpp"
#include "engine/audio/AudioAssets.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/OggFile.hpp"
#include "engine/audio/VorbisDecoder.hpp"
#include "engine/core/Assets.hpp"
#include "engine/core/World.hpp"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = AudioMixer::kSampleRate;

std::filesystem::path DataFile(const std::string& name) { return std::filesystem::path(JY_AUDIO_TEST_DATA) / name; }

// Reads the whole file in binary; a file that cannot be opened yields an empty vector and no
// failure here.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Records a failure with the decoder's message but still returns the null clip, because a fatal
// assertion cannot be used in a function that returns a value. Callers therefore assert the clip
// before they use it.
std::shared_ptr<AudioClip> LoadFixture(const std::string& name) {
  std::string error;
  auto clip = LoadOgg(DataFile(name), "fixture", error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

using testsupport::DecodeOnce;

// What a fixture must decode to. The frames are counted at the file's own rate, not the mixer's,
// and the tone is in hertz.
struct FixtureCase {
  const char* file;
  int channels;
  int sampleRate;
  std::int64_t frames;
  double tone;
};

class OggFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(OggFixture, DecodesToItsLengthAndItsTone) {
  const FixtureCase& c = GetParam();
  const auto clip = LoadFixture(c.file);
  ASSERT_TRUE(clip);
  ASSERT_TRUE(clip->stream());
  EXPECT_TRUE(clip->samples().empty()) << "a streamed clip keeps no decoded samples";
  EXPECT_FALSE(clip->IsSilent());
  EXPECT_EQ(clip->channels(), c.channels);
  EXPECT_EQ(clip->stream()->sampleRate(), c.sampleRate);
  EXPECT_EQ(clip->stream()->frameCount(), c.frames);
  // The clip reports its length in mixer frames although the stream keeps its own count: 22050
  // frames at 44100 Hz become 24000 at 48000 Hz.
  EXPECT_EQ(clip->frameCount(), std::llround(static_cast<double>(c.frames) * kRate / c.sampleRate));

  const std::vector<float> all = DecodeOnce(*clip);
  // The decoded samples are interleaved and still at the file's rate, so no resampling enters the
  // comparison with the sine.
  ASSERT_EQ(static_cast<std::int64_t>(all.size()), c.frames * c.channels);
  double worst = 0.0;
  for (std::int64_t k = 0; k < c.frames; ++k) {
    const double expected = 0.5 * std::sin(2.0 * kPi * c.tone * static_cast<double>(k) / c.sampleRate);
    worst = std::max(worst, std::abs(all[k * c.channels] - expected));
    // The right channel was encoded as the inverted left, so adding the expected value gives its
    // error. Swapped or merged channels would show up here.
    if (c.channels == 2) worst = std::max(worst, std::abs(all[k * 2 + 1] + expected));
  }
  // Vorbis is lossy, so the largest error is bounded rather than required to be zero; the sine's
  // peak is 0.5.
  EXPECT_LT(worst, 0.03) << "the decoded tone strays from the sine it was encoded from";
}

INSTANTIATE_TEST_SUITE_P(Files, OggFixture,
                         ::testing::Values(FixtureCase{"sine_mono_48k.ogg", 1, 48000, 24000, 480.0},
                                           FixtureCase{"sine_stereo_44k.ogg", 2, 44100, 22050, 441.0}));

// Gives a test a silent mixer that advances only when the test mixes or moves the world on, which
// makes voice positions exact and repeatable.
class StreamedVoice : public ::testing::Test {
 protected:
  // Pulls stereo output in blocks, with a shorter last one when the count does not divide: 60000
  // frames in blocks of 333 make 180 full blocks and one of 60. Voices carry on from call to call,
  // so a second call continues where the first stopped.
  std::vector<float> MixFrames(std::int64_t frames, int block = 512) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    for (std::int64_t done = 0; done < frames; done += block) {
      const int count = static_cast<int>(std::min<std::int64_t>(block, frames - done));
      mixer.Mix(out.data() + 2 * done, count);
    }
    return out;
  }

  // Declared before the mixer, which is constructed from it; members are built in this order and
  // destroyed in reverse.
  World world;
  AudioMixer mixer{world, AudioMixer::Mode::Silent};
};

TEST_F(StreamedVoice, LoopRepeatsTheClipFrameForFrameWithoutASeam) {
  const auto clip = LoadFixture("sine_mono_48k.ogg");
  ASSERT_TRUE(clip);
  const std::vector<float> once = DecodeOnce(*clip);
  ASSERT_EQ(once.size(), 24000u);
  // Unit values for the first two settings leave the samples as decoded, so the output can be
  // compared directly; the last one makes the voice loop.
  const VoiceId voice = mixer.Play(clip, {1.0f, 1.0f, true});
  // Odd blocks, so the loop point falls inside a block.
  const auto out = MixFrames(60000, 333);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  for (std::size_t k = 0; k < 60000; ++k) {
    // The 60000 frames cover two and a half passes of the 24000-frame clip. The first wrap comes
    // 24 frames into the 73rd block, after 72 * 333 = 23976 frames.
    ASSERT_NEAR(out[2 * k], once[k % once.size()], 1e-6f) << "frame " << k;
    ASSERT_EQ(out[2 * k], out[2 * k + 1]) << "mono goes to both channels, frame " << k;
  }
  // From the last frame back to the first the tone steps on as the sine does, within the
  // encoder's error: no click.
  const double sineStep = 0.5 * std::sin(2.0 * kPi * 480.0 / 48000.0);
  // The tone has a period of 100 frames and the clip holds 240 whole periods, so the wrap should
  // look like any other step from one frame to the next, about 0.031 here.
  EXPECT_NEAR(once.front() - once.back(), sineStep, 0.03);
}

TEST_F(StreamedVoice, OneShotEndsWhenItsClipRunsOut) {
  const auto clip = LoadFixture("sine_mono_48k.ogg");
  ASSERT_TRUE(clip);
  const VoiceId voice = mixer.Play(clip, {1.0f, 1.0f, false});
  // Stops one frame short of the 24000, so the voice must still be alive; the next call plays that
  // frame and then runs into silence.
  MixFrames(23999);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  const auto tail = MixFrames(100);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  // Frame 50 of the tail lies well past the end, so it must be exactly zero, not a leftover of the
  // last block.
  EXPECT_EQ(tail[2 * 50], 0.0f);
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST_F(StreamedVoice, OtherRatesPlayAtTheirOwnSpeed) {
  // 22050 frames at 44.1 kHz last half a second: 24000 mixer frames.
  const auto clip = LoadFixture("sine_stereo_44k.ogg");
  ASSERT_TRUE(clip);
  const VoiceId voice = mixer.Play(clip, {1.0f, 1.0f, false});
  // Ten frames short of the end, and the 20 mixed later go ten past it, so the test does not
  // depend on which exact frame the resampler finishes on.
  const auto out = MixFrames(23990);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  // Stereo stays apart: the right channel is the left inverted.
  for (int k : {100, 5001, 17777}) EXPECT_NEAR(out[2 * k], -out[2 * k + 1], 1e-3f) << "frame " << k;
  // Two silent channels would also pass the mirror check; this shows there is a signal, since the
  // sine is near -0.16 at this frame.
  EXPECT_GT(std::abs(out[2 * 5001]), 0.05f);
  MixFrames(20);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST_F(StreamedVoice, HeadlessFramesMoveTheLoopOnAndMixingPicksUpInPhase) {
  const auto clip = LoadFixture("sine_mono_48k.ogg");
  ASSERT_TRUE(clip);
  const std::vector<float> once = DecodeOnce(*clip);
  ASSERT_EQ(once.size(), 24000u);
  const VoiceId voice = mixer.Play(clip, {1.0f, 1.0f, true});
  // 2.6 s of headless frames: five loops and a fifth of one.
  constexpr float kFrameSeconds = 0.02f;
  std::int64_t played = 0;
  double carry = 0.0;
  for (int frame = 0; frame < 130; ++frame) {
    world.Advance(kFrameSeconds);
    carry += static_cast<double>(kFrameSeconds) * kRate;
    // Only whole frames count and the fraction is carried over. As 0.02f is slightly below 0.02, a
    // step is just under 960 frames: the first counts 959, the other 129 count 960, and the total
    // is 124799.
    played += static_cast<std::int64_t>(carry);
    carry -= std::floor(carry);
  }
  ASSERT_TRUE(mixer.IsPlaying(voice));
  const auto out = MixFrames(1000);
  for (int k : {0, 1, 500, 999}) {
    // With 124799 frames played, mixing must resume at 124799 % 24000 = 4799. A voice that stood
    // still without mixing would start at 0 instead.
    EXPECT_NEAR(out[2 * k], once[static_cast<std::size_t>((played + k) % 24000)], 1e-6f) << "frame " << k;
  }
}

TEST_F(StreamedVoice, PitchReadsTheStreamFaster) {
  const auto clip = LoadFixture("sine_mono_48k.ogg");
  ASSERT_TRUE(clip);
  const std::vector<float> once = DecodeOnce(*clip);
  mixer.Play(clip, {1.0f, 2.0f, true});
  const auto out = MixFrames(20000);
  // At pitch 2, output frame k reads source frame 2k: 11999 reads 23998, 12000 wraps to 0, and
  // 19999 reads 15998.
  for (int k : {10, 3000, 11999, 12000, 19999}) EXPECT_NEAR(out[2 * k], once[(2 * k) % 24000], 1e-6f) << "frame " << k;
}

TEST(StreamedDevice, TheDeviceThreadDecodesTheClipToItsEnd) {
  // Must come before the mixer, so that the driver is chosen when the device is opened and
  // restored only after the mixer is gone.
  test::ScopedAudioDriver driver("dummy");
  World world;
  AudioMixer mixer(world, AudioMixer::Mode::Device);
  // The mixer reports the mode it really runs in, so a machine where the device does not open
  // skips the test rather than failing it.
  if (mixer.mode() != AudioMixer::Mode::Device) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  const auto clip = LoadFixture("sine_stereo_44k.ogg");
  ASSERT_TRUE(clip);
  const VoiceId loop = mixer.Play(clip, {0.5f, 1.0f, true});
  const VoiceId once = mixer.Play(clip, {0.5f, 2.0f, false});
  // The half-second clip at double pitch needs about a quarter of a second. The deadline only
  // keeps a stuck device thread from hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (mixer.IsPlaying(once) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(mixer.IsPlaying(once));
  EXPECT_TRUE(mixer.IsPlaying(loop));
  mixer.StopAll();
}

// ---- Bad files -------------------------------------------------------------------------------

struct BadOggCase {
  const char* name;
  // A function rather than the bytes themselves, so fixture files are read when the test runs and
  // not while the static table is initialised.
  std::vector<std::uint8_t> (*bytes)();
};

std::vector<std::uint8_t> GoodBytes() { return ReadBytes(DataFile("sine_mono_48k.ogg")); }

// The good file with one length of its comment header replaced: the vendor's (0) or the count
// of comments (1).
std::vector<std::uint8_t> WithCommentHeaderLength(int which, std::uint32_t length) {
  auto bytes = GoodBytes();
  const std::uint8_t mark[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
  auto at = static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), std::begin(mark), std::end(mark)) - bytes.begin());
  at += sizeof mark;
  // The count follows the vendor string, so its own little-endian length is read to step over it:
  // a vendor of 32 bytes moves the position on by 4 + 32.
  if (which == 1) at += 4 + (bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24));
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(length >> (8 * i));
  return bytes;
}

const BadOggCase kBadOggs[] = {
    {"empty", [] { return std::vector<std::uint8_t>{}; }},
    {"text", [] { return std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}; }},
    {"capture pattern only", [] { return std::vector<std::uint8_t>{'O', 'g', 'g', 'S', 0, 2, 0, 0}; }},
    {"a WAV file", [] { return test::MakeWav({1, 1, 48000, 16}, test::Ramp(480, 1)); }},
    {"first page only",
     [] {
       // The first page takes 58 bytes: 27 of page header, one segment entry and the 30-byte
       // identification header. Sixty bytes leave only the start of the next page.
       auto bytes = GoodBytes();
       bytes.resize(60);
       return bytes;
     }},
    {"headers cut short",
     [] {
       auto bytes = GoodBytes();
       bytes.resize(400);
       return bytes;
     }},
    {"vendor longer than the comment header", [] { return WithCommentHeaderLength(0, 0x7fffffff); }},
    {"two billion comments", [] { return WithCommentHeaderLength(1, 0x7fffffff); }},
    {"comment header cut short", [] { return ReadBytes(DataFile("comment_header_cut_short.ogg")); }},
    {"comment lengths past the header", [] { return ReadBytes(DataFile("comment_lengths_past_header.ogg")); }},
    {"setup asks for gigabytes", [] { return ReadBytes(DataFile("setup_asks_gigabytes.ogg")); }},
    {"setup header overwritten",
     [] {
       auto bytes = GoodBytes();
       // Starts beyond the first page, so the stream is still recognised as Vorbis and the failure
       // comes from the later headers.
       for (std::size_t i = 120; i < std::min<std::size_t>(bytes.size(), 3000); ++i) bytes[i] = 0xA5;
       return bytes;
     }},
};

class BadOgg : public ::testing::TestWithParam<BadOggCase> {};

TEST_P(BadOgg, IsAClearErrorNotAClip) {
  std::string error;
  const auto clip = DecodeOgg(GetParam().bytes(), "bad", error);
  // Both halves matter: a refused file gives no clip, and the caller always gets a reason.
  EXPECT_FALSE(clip);
  EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, BadOgg, ::testing::ValuesIn(kBadOggs), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    // GoogleTest accepts only letters, digits and underscores in these names, so "a WAV file"
    // becomes "a_WAV_file". Two cases must not end up with the same name.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

TEST(OggFile, CommentHeaderLengthsBeyondTheHeaderAreADamagedHeader) {
  for (int which : {0, 1}) {
    std::string error;
    EXPECT_FALSE(DecodeOgg(WithCommentHeaderLength(which, 0x7fffffff), "bad", error));
    EXPECT_NE(error.find("damaged Vorbis header"), std::string::npos) << error;
  }
  // The count the file really has (none) still reads.
  std::string error;
  // Writing the value already there leaves the bytes unchanged, which shows the helper hits the
  // right field and that the refusals above come from the length alone.
  EXPECT_TRUE(DecodeOgg(WithCommentHeaderLength(1, 0), "zero comments", error)) << error;
}

TEST(OggFile, ASetupHeaderAskingForGigabytesIsRefusedAsDamaged) {
  std::string error;
  EXPECT_FALSE(DecodeOgg(ReadBytes(DataFile("setup_asks_gigabytes.ogg")), "bad", error));
  // A different wording from the comment-header error above, so the test also tells which check
  // refused the file.
  EXPECT_NE(error.find("Vorbis headers are damaged"), std::string::npos) << error;
}

TEST(OggFile, DamagedAudioPagesPlayWhatTheyCanWithoutCrashing) {
  auto bytes = GoodBytes();
  // Keeps the damaged range inside the file: half of 4000 plus 600 is 2600.
  ASSERT_GT(bytes.size(), 4000u);
  // Past the headers: the file still opens, its audio is noise or gaps.
  for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 600; ++i) bytes[i] ^= 0x5A;
  std::string error;
  const auto clip = DecodeOgg(bytes, "damaged", error);
  // Either outcome is accepted, as the damage may be noticed on opening or only while playing; a
  // refusal must still carry a message.
  if (!clip) {
    EXPECT_FALSE(error.empty());
    return;
  }
  World world;
  AudioMixer mixer(world, AudioMixer::Mode::Silent);
  mixer.Play(clip, {1.0f, 1.0f, true});
  std::vector<float> out(2 * 512);
  // 200 blocks of 512 are 102400 frames, more than four passes of a 24000-frame clip, so the
  // damaged part is met again after looping.
  for (int block = 0; block < 200; ++block) {
    mixer.Mix(out.data(), 512);
    for (float value : out) ASSERT_TRUE(std::isfinite(value) && std::abs(value) <= 1.0f);
  }
}

TEST(OggFile, MissingFileNamesItself) {
  std::string error;
  EXPECT_FALSE(LoadOgg(DataFile("no_such.ogg"), "none", error));
  EXPECT_NE(error.find("no_such.ogg"), std::string::npos) << error;
}

// Sets up a scratch asset root with an Ogg file alone, a broken one, and a name that exists as
// both WAV and Ogg.
class OggAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    // copy_file does not create folders, so this has to come before the first copy.
    std::filesystem::create_directories(folder.path / "audio");
    std::filesystem::copy_file(DataFile("sine_mono_48k.ogg"), folder.path / "audio" / "theme.ogg");
    test::WriteBytes(folder.path / "audio" / "broken.ogg", {'O', 'g', 'g', 'S', 1, 2, 3});
    test::WriteBytes(folder.path / "audio" / "both.wav", test::MakeWav({1, 1, 48000, 16}, test::Ramp(480, 1)));
    std::filesystem::copy_file(DataFile("sine_mono_48k.ogg"), folder.path / "audio" / "both.ogg");
    assets.SetRoot(folder.path);
    RegisterAudioAssets(assets);
  }

  test::TempFolder folder;
  test::LogCapture log;
  AssetLibrary assets;
};

TEST_F(OggAssets, NameWithOnlyAnOggFileLoadsItStreamed) {
  std::string error;
  const auto clip = assets.Load<AudioClip>("theme", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "theme");
  EXPECT_TRUE(clip->stream());
  EXPECT_EQ(clip->frameCount(), 24000);
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(OggAssets, WavFileWinsOverAnOggOfTheSameName) {
  std::string error;
  const auto clip = assets.Load<AudioClip>("both", error);
  ASSERT_TRUE(clip) << error;
  // The two files differ in kind and length, so no stream and 480 frames can only mean the WAV;
  // the Ogg would give 24000.
  EXPECT_FALSE(clip->stream());
  EXPECT_EQ(clip->frameCount(), 480);
}

TEST_F(OggAssets, BadOggWarnsOnceNamingItAndPlaysAsSilence) {
  std::string error;
  const auto first = assets.Load<AudioClip>("broken", error);
  const auto second = assets.Load<AudioClip>("broken", error);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(first->IsSilent());
  const auto warnings = log.Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("broken.ogg"), std::string::npos) << warnings[0];
}

TEST_F(OggAssets, NeitherFileIsAnUnknownAsset) {
  std::string error;
  EXPECT_FALSE(assets.Load<AudioClip>("absent", error));
  // The message names both files that were looked for, so a user sees that either would do.
  EXPECT_NE(error.find("absent.wav"), std::string::npos) << error;
  EXPECT_NE(error.find("absent.ogg"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
