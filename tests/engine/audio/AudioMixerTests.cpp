/*
 * Plays generated clips through AudioMixer and checks the summed samples, the voices still
 * sounding and the record of plays. Play returns a voice id, by which a test later stops, retunes
 * or asks after that voice, and it also adds to played(). In Silent mode a voice moves on in two
 * ways, by a direct call to Mix or by world.Advance with game time, so a test that uses both moves
 * it twice. In Device mode a separate thread reads the voices, and those tests wait in loops with
 * a deadline and are skipped if the dummy driver does not open.
 */
#include <cctype>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "AudioTestSupport.hpp"
#include "ScopedAudioDriver.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/core/World.hpp"

namespace engine {
namespace {

using test::ConstantClip;

// The tests also use plain frame counts, such as 4800 for a tenth of a second, and these hold only
// at a rate of 48000.
constexpr int kRate = AudioMixer::kSampleRate;

// Gives each test a fresh world with a silent mixer in it, so voices, master volume and the record
// of plays start anew.
class SilentMixer : public ::testing::Test {
 protected:
  // Interleaved stereo, `seconds` of it.
  std::vector<float> MixSeconds(double seconds) {
    // Rounded, not cut off: a product such as 2.0 / kRate * kRate may land just under 2 and would
    // lose a frame. Ten milliseconds give 480 frames, which are 960 floats.
    std::vector<float> out(2 * static_cast<std::size_t>(std::llround(seconds * kRate)));
    mixer.Mix(out.data(), static_cast<int>(out.size() / 2));
    return out;
  }

  // Mixes in 10 ms blocks until the voice stops; the seconds it sounded.
  double SecondsUntilSilent(VoiceId voice, double limit = 5.0) {
    // The time is counted in whole blocks, so the answer may be up to 10 ms long; callers allow
    // 0.0101 for it. The limit ends the loop for a voice that would not stop.
    constexpr int kBlock = kRate / 100;
    std::vector<float> block(2 * kBlock);
    double elapsed = 0.0;
    while (mixer.IsPlaying(voice) && elapsed < limit) {
      mixer.Mix(block.data(), kBlock);
      elapsed += 0.01;
    }
    return elapsed;
  }

  // The mixer registers with this world, so the world is declared first and outlives it.
  World world;
  AudioMixer mixer{world, AudioMixer::Mode::Silent};
};

TEST_F(SilentMixer, IsTheWorldsServiceAndRecordsEveryPlay) {
  EXPECT_EQ(world.Find<AudioMixer>(), &mixer);
  EXPECT_EQ(mixer.mode(), AudioMixer::Mode::Silent);
  // Moves the clock off zero, so that the record's time of 0.5 can only have come from the world.
  world.Advance(0.5f);
  // The options are volume, pitch and loop, in that order; the empty braces in the next call leave
  // the defaults, with no loop.
  mixer.Play(ConstantClip("upgrade", 0.1f, 0.1), {0.5f, 1.2f, true}, "Yard/Truck");
  mixer.Play(ConstantClip("button", 0.1f, 0.1), {});

  ASSERT_EQ(mixer.played().size(), 2u);
  const PlayRecord& first = mixer.played()[0];
  EXPECT_EQ(first.clip, "upgrade");
  EXPECT_EQ(first.sourcePath, "Yard/Truck");
  EXPECT_FLOAT_EQ(first.volume, 0.5f);
  EXPECT_FLOAT_EQ(first.pitch, 1.2f);
  EXPECT_TRUE(first.loop);
  EXPECT_DOUBLE_EQ(first.time, 0.5);
  EXPECT_EQ(mixer.played()[1].clip, "button");
  EXPECT_FALSE(mixer.played()[1].loop);
  mixer.ClearPlayed();
  EXPECT_TRUE(mixer.played().empty());
}

// The clips last a second and only 40 ms are mixed, so "a" and "b" sound throughout as a floor of
// 0.7, and each step adds to that floor.
TEST_F(SilentMixer, SumsVoicesAppliesMasterVolumeAndClamps) {
  mixer.Play(ConstantClip("a", 0.3f, 1.0), {});
  mixer.Play(ConstantClip("b", 0.4f, 1.0, 2), {});
  auto out = MixSeconds(0.01);
  EXPECT_NEAR(out[0], 0.7f, 1e-6f);
  EXPECT_NEAR(out[1], 0.7f, 1e-6f);

  // The master volume scales the sum: 0.7 * 0.5 = 0.35.
  mixer.SetMasterVolume(0.5f);
  out = MixSeconds(0.01);
  EXPECT_NEAR(out[0], 0.35f, 1e-6f);

  mixer.SetMasterVolume(1.0f);
  // 0.7 + 0.6 = 1.3, over full scale, so the output is held at 1.
  const VoiceId loud = mixer.Play(ConstantClip("c", 0.6f, 1.0), {});
  out = MixSeconds(0.01);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  mixer.Stop(loud);
  // A voice's volume may exceed one: -0.9 * 2 = -1.8, and with the 0.7 still sounding the sum is
  // -1.1, held at -1. Without the Stop above, "c" would lift it to -0.5 and the lower limit would
  // go untested.
  mixer.Play(ConstantClip("d", -0.9f, 1.0), {2.0f, 1.0f, false});
  out = MixSeconds(0.01);
  EXPECT_FLOAT_EQ(out[0], -1.0f);
}

TEST_F(SilentMixer, KeepsStereoChannelsApartAndSpreadsMonoToBoth) {
  // Left is 0.25 + 0.125 = 0.375 and right is -0.5 + 0.125 = -0.375. Mixed-up channels would
  // change both sums.
  mixer.Play(std::make_shared<AudioClip>("stereo", 2, std::vector<float>{0.25f, -0.5f, 0.25f, -0.5f}), {});
  mixer.Play(std::make_shared<AudioClip>("mono", 1, std::vector<float>{0.125f, 0.125f}), {});
  const auto out = MixSeconds(2.0 / kRate);
  EXPECT_FLOAT_EQ(out[0], 0.375f);
  EXPECT_FLOAT_EQ(out[1], -0.375f);
}

// A pitch with the seconds a one-second clip should then last, which is 1 / pitch.
struct PitchCase {
  float pitch;
  double seconds;
};

class MixerPitch : public SilentMixer, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(MixerPitch, ScalesTheDurationOfAOneSecondClip) {
  const VoiceId voice = mixer.Play(ConstantClip("tone", 0.5f, 1.0), {1.0f, GetParam().pitch, false});
  // At pitch 1.2 the clip lasts 0.833 s, and counting in 10 ms blocks gives 0.84, within the
  // tolerance.
  EXPECT_NEAR(SecondsUntilSilent(voice), GetParam().seconds, 0.0101);
  const auto after = MixSeconds(0.01);
  EXPECT_EQ(after[0], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, MixerPitch,
                         ::testing::Values(PitchCase{1.0f, 1.0}, PitchCase{2.0f, 0.5}, PitchCase{1.2f, 1.0 / 1.2},
                                           PitchCase{0.5f, 2.0}));

TEST_F(SilentMixer, PitchReadsBetweenSamplesByLinearInterpolation) {
  // Frame k of the clip holds k / n, so at pitch p output frame k must read p·k / n.
  constexpr int kFrames = 4800;
  // At pitch 1.5 the odd output frames fall halfway between two clip frames: frame 7 reads 10.5
  // and frame 3199 reads 4798.5, the middle of the last pair. Frame 3200 would read 4800, one past
  // the end, so it must be silent.
  mixer.Play(test::IndexClip("index", kFrames), {1.0f, 1.5f, false});
  // Long enough to hold frame 3200: 0.07 s is 3360 frames.
  const auto out = MixSeconds(0.07);
  for (int k : {1, 7, 333, 3199}) EXPECT_NEAR(out[2 * k], 1.5f * k / kFrames, 1e-5f) << "frame " << k;
  EXPECT_EQ(out[2 * 3200], 0.0f);
}

TEST_F(SilentMixer, LoopingVoiceWrapsAroundAndKeepsPlaying) {
  // A hundredth of a second, so the one second mixed below is exactly 100 turns of the loop.
  constexpr int kFrames = 480;
  const VoiceId voice = mixer.Play(test::IndexClip("loop", kFrames), {1.0f, 1.0f, true});
  const auto out = MixSeconds(1.0);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  // After 100 loops the clip is back at its start, frame for frame.
  for (int k : {0, 1, 250, 479}) EXPECT_NEAR(out[2 * (100 * kFrames - kFrames + k)], float(k) / kFrames, 1e-6f);
  // The last float is the right channel of the last frame, so this also shows that the mono clip
  // reaches that side.
  EXPECT_NEAR(out.back(), 479.0f / kFrames, 1e-6f);

  mixer.Stop(voice);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_EQ(MixSeconds(0.01)[0], 0.0f);
}

TEST_F(SilentMixer, LiveVolumeAndPitchReachAPlayingVoice) {
  constexpr int kFrames = 48000;
  const VoiceId voice = mixer.Play(test::IndexClip("index", kFrames), {1.0f, 1.0f, true});
  // Brings the voice to clip frame 4800 before the change, so the first sample afterwards tells
  // whether the position was kept.
  MixSeconds(0.1);
  mixer.SetVoicePitch(voice, 2.0f);
  mixer.SetVoiceVolume(voice, 0.5f);
  const auto out = MixSeconds(0.01);
  // Each frame now moves two clip frames on, at half the level.
  EXPECT_NEAR(out[2 * 101] - out[2 * 100], 0.5f * 2.0f / kFrames, 1e-6f);
  // The voice goes on from frame 4800 at half level, 0.5 * 4800 / 48000 = 0.05; a restart would
  // give 0.
  EXPECT_NEAR(out[0], 0.5f * 4800.0f / kFrames, 1e-5f);
}

TEST_F(SilentMixer, OneShotsOverlapUpToThePoolThenTheOldestGivesWay) {
  // Plays at level zero, so it takes up a voice without adding to the sum measured below.
  const VoiceId music = mixer.Play(ConstantClip("music", 0.0f, 10.0), {1.0f, 1.0f, true});
  std::vector<VoiceId> shots;
  // With the music this asks for kVoiceCount + 6 voices, six too many. The six oldest shots, 0 to
  // 5, give way, while the music, older than them all but looping, stays.
  for (int i = 0; i < AudioMixer::kVoiceCount + 5; ++i) shots.push_back(mixer.Play(ConstantClip("hit", 0.01f, 1.0), {}));
  EXPECT_EQ(mixer.activeVoiceCount(), AudioMixer::kVoiceCount);
  EXPECT_TRUE(mixer.IsPlaying(music));
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(mixer.IsPlaying(shots[i])) << "shot " << i;
  for (std::size_t i = 6; i < shots.size(); ++i) EXPECT_TRUE(mixer.IsPlaying(shots[i])) << "shot " << i;
  const auto out = MixSeconds(0.01);
  // One voice of the pool is the silent music, so the rest make up the level.
  EXPECT_NEAR(out[0], 0.01f * (AudioMixer::kVoiceCount - 1), 1e-5f);
  // Shots that lost their voice stay in the record, and the music adds one.
  EXPECT_EQ(mixer.played().size(), shots.size() + 1);
}

// A long run plays tens of thousands of sounds; the record of them stays the same size.
TEST_F(SilentMixer, TheRecordOfPlaysKeepsOnlyTheLatest) {
  const auto clip = ConstantClip("hit", 0.01f, 0.01);
  // The pitch serves as a serial number, so the ends of the record show which plays were kept: the
  // last is play 9999 and the first is play 10000 - kMaxPlayRecords.
  for (int i = 0; i < 10000; ++i) mixer.Play(clip, {1.0f, 1.0f + static_cast<float>(i) / 10000.0f, false});
  ASSERT_EQ(mixer.played().size(), AudioMixer::kMaxPlayRecords);
  EXPECT_FLOAT_EQ(mixer.played().back().pitch, 1.0f + 9999.0f / 10000.0f);
  EXPECT_FLOAT_EQ(mixer.played().front().pitch, 1.0f + static_cast<float>(10000 - AudioMixer::kMaxPlayRecords) / 10000.0f);
}

TEST_F(SilentMixer, VoicesKeepTheirClipAliveAfterTheCallerDropsIt) {
  auto clip = ConstantClip("dropped", 0.25f, 0.5);
  const std::weak_ptr<AudioClip> watch = clip;
  // The pointer is moved in, and the test keeps only a weak one that holds nothing alive. From
  // here on the mixer alone can keep the clip.
  const VoiceId voice = mixer.Play(std::move(clip), {});
  EXPECT_FALSE(watch.expired());
  EXPECT_FLOAT_EQ(MixSeconds(0.1)[0], 0.25f);
  mixer.Stop(voice);
  // The clip need not be gone the moment Stop returns: the mixer first gets one mix and one frame
  // in which to drop it.
  MixSeconds(0.01);
  world.Advance(0.02f);
  EXPECT_TRUE(watch.expired());
}

TEST_F(SilentMixer, AdvancesVoicesWithGameTimeWhenHeadless) {
  const VoiceId voice = mixer.Play(ConstantClip("button", 0.5f, 0.1), {});
  // Five frames are 0.083 s, short of the clip's 0.1 s, and seven are 0.117 s, past it. The sixth
  // ends right at the clip's end, where rounding could decide, so it is not checked here.
  for (int frame = 0; frame < 5; ++frame) world.Advance(1.0f / 60.0f);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  for (int frame = 0; frame < 2; ++frame) world.Advance(1.0f / 60.0f);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

// A clip length, a pitch and a frame time that together decide in which frame a voice runs out or
// where in its loop it stands.
struct HeadlessCase {
  const char* name;
  double clipSeconds;
  float pitch;
  float frameSeconds;
};

class HeadlessVoice : public SilentMixer, public ::testing::WithParamInterface<HeadlessCase> {};

// Frames of game time go by without anyone mixing: a one-shot ends in the frame its last sample
// is passed, not a frame earlier or later.
TEST_P(HeadlessVoice, OneShotEndsInTheFrameItsClipRunsOut) {
  const HeadlessCase& c = GetParam();
  const auto clip = ConstantClip("shot", 0.5f, c.clipSeconds);
  const VoiceId voice = mixer.Play(clip, {1.0f, c.pitch, false});
  const double clipFrames = static_cast<double>(clip->frameCount());
  double played = 0.0;  // output frames handed to the voice so far
  // The part of an output frame left over from each step is carried into the next, as only whole
  // frames can be played. Dropping it would let the count drift behind game time.
  double carry = 0.0;
  for (int frame = 1; frame <= 1000; ++frame) {
    world.Advance(c.frameSeconds);
    carry += static_cast<double>(c.frameSeconds) * kRate;
    played += std::floor(carry);
    carry -= std::floor(carry);
    // Strictly less, so a voice that has just used up its clip counts as ended. The tenth of a
    // second is 4800 frames at 800 a step, ending in frame 6; the 0.004 s clip has 192 and ends in
    // frame 1.
    const bool shouldPlay = played * c.pitch < clipFrames;
    ASSERT_EQ(mixer.IsPlaying(voice), shouldPlay) << c.name << ", frame " << frame;
    // The loop leaves at the first silent frame, so the checks after it look at the mixer in that
    // very frame.
    if (!shouldPlay) break;
  }
  EXPECT_FALSE(mixer.IsPlaying(voice)) << c.name;
  EXPECT_EQ(mixer.activeVoiceCount(), 0) << c.name;
}

// A loop keeps sounding through minutes of headless frames and stays in phase: mixing afterwards
// reads the clip exactly where the game time has brought it.
TEST_P(HeadlessVoice, LoopKeepsGoingAndStaysInPhase) {
  const HeadlessCase& c = GetParam();
  const int clipFrames = static_cast<int>(std::llround(c.clipSeconds * kRate));
  const VoiceId voice = mixer.Play(test::IndexClip("loop", clipFrames), {1.0f, c.pitch, true});
  double played = 0.0;
  double carry = 0.0;
  // Two minutes of game time, 7200 steps at 60 Hz, so that even a small error per step would add
  // up and show.
  for (int frame = 0; frame < 120.0f / c.frameSeconds; ++frame) {
    world.Advance(c.frameSeconds);
    carry += static_cast<double>(c.frameSeconds) * kRate;
    played += std::floor(carry);
    carry -= std::floor(carry);
    ASSERT_TRUE(mixer.IsPlaying(voice)) << c.name << ", frame " << frame;
  }
  EXPECT_EQ(mixer.activeVoiceCount(), 1);
  // The clip frames passed in total, less the whole turns: what remains is the place in the loop.
  const double position = std::fmod(played * c.pitch, clipFrames);
  // Frame k of an index clip holds k / n; between frames, and from the last back to the first,
  // the mixer interpolates.
  const int before = static_cast<int>(position);
  // After the last frame comes frame 0 again, so a position between those two blends towards the
  // clip's start.
  const int after = (before + 1) % clipFrames;
  const double t = position - before;
  const auto expected = static_cast<float>((before + (after - before) * t) / clipFrames);
  const auto out = MixSeconds(1.0 / kRate);
  // The allowance is a fraction of the whole clip: about 0.4 of a frame for the 192-frame clip but
  // 48 frames for the 24000-frame one, so the short case is the strictest on phase.
  EXPECT_NEAR(out[0], expected, 2e-3f) << c.name << " at clip frame " << position;
}

INSTANTIATE_TEST_SUITE_P(Frames, HeadlessVoice,
                         ::testing::Values(HeadlessCase{"tenth of a second at 60 Hz", 0.1, 1.0f, 1.0f / 60.0f},
                                           HeadlessCase{"faster", 0.5, 1.7f, 1.0f / 60.0f},
                                           HeadlessCase{"slower, odd frames", 0.25, 0.6f, 0.013f},
                                           HeadlessCase{"shorter than a frame", 0.004, 1.0f, 1.0f / 30.0f}),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores in a test's
                           // name, so "slower, odd frames" becomes "slower__odd_frames".
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             // isalnum is undefined for negative values, which a plain char can
                             // hold, hence the cast.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST_F(SilentMixer, SilentClipPlaysAsNothing) {
  // Loop is set on purpose: a silent clip must end even so, rather than hold its voice for good,
  // and the play is still recorded.
  const VoiceId voice = mixer.Play(AudioClip::Silent("broken"), {1.0f, 1.0f, true});
  EXPECT_EQ(MixSeconds(0.01)[0], 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_EQ(mixer.played().size(), 1u);
}

TEST_F(SilentMixer, ManyCommandsWithoutMixingNeitherBlockNorLoseTheLast) {
  VoiceId last = 0;
  // Nothing mixes between these plays, so the mixer must take them all in by itself. Afterwards a
  // full pool sounds, the newest play among it, at 0.001 a voice.
  for (int i = 0; i < 5000; ++i) last = mixer.Play(ConstantClip("spam", 0.001f, 0.01), {});
  EXPECT_TRUE(mixer.IsPlaying(last));
  EXPECT_NEAR(MixSeconds(0.001)[0], 0.001f * AudioMixer::kVoiceCount, 1e-5f);
}

// ---- The device ----------------------------------------------------------------------------

TEST(DeviceMixer, PlaysThroughTheDeviceThreadAndStopsWhenTheClipEnds) {
  // Stands before the mixer, so the driver is chosen before the device opens and stays chosen
  // until the mixer is gone.
  test::ScopedAudioDriver driver("dummy");
  World world;
  AudioMixer mixer(world, AudioMixer::Mode::Device);
  // mode() tells what was really opened, not what was asked for, so a machine without the driver
  // skips the test instead of failing it.
  if (mixer.mode() != AudioMixer::Mode::Device) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  const VoiceId voice = mixer.Play(ConstantClip("button", 0.5f, 0.05), {});
  EXPECT_TRUE(mixer.IsPlaying(voice));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The world is not advanced here, so only the device thread can bring the voice to its end; the
  // deadline keeps a stuck one from hanging the run.
  while (mixer.IsPlaying(voice) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_EQ(mixer.played().size(), 1u);
}

TEST(DeviceMixer, ClipsDroppedByTheGameOutliveTheVoicesReadingThem) {
  test::ScopedAudioDriver driver("dummy");
  World world;
  AudioMixer mixer(world, AudioMixer::Mode::Device);
  if (mixer.mode() != AudioMixer::Mode::Device) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  // Fresh clips dropped at once, voices stolen and stopped while the device thread reads them.
  VoiceId previous = 0;
  for (int i = 0; i < 3000; ++i) {
    // Pitches run from 0.5 to 2.0, and every fifth play loops, so short voices, long ones and
    // endless ones are in the pool together.
    const VoiceId voice = mixer.Play(ConstantClip("hit", 0.01f, 0.02), {1.0f, 0.5f + (i % 7) * 0.25f, i % 5 == 0});
    // The previous voice may have ended or been taken over by now, and the first round passes the
    // starting 0, so Stop must bear an id that no longer sounds.
    if (i % 3 == 0) mixer.Stop(previous);
    // A frame now and then, and a pause for the device thread, let voices and dropped clips be
    // cleared up while new plays keep coming.
    if (i % 100 == 0) world.Advance(0.001f);
    if (i % 500 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(15));
    previous = voice;
  }
  // Looping voices do not end by themselves, so the count can be relied on to reach zero only
  // after this.
  mixer.StopAll();
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
  EXPECT_EQ(mixer.played().size(), std::min<std::size_t>(3000, AudioMixer::kMaxPlayRecords)) << "the latest plays are kept";
}

TEST(DeviceMixer, FallsBackToSilentWithOneWarningWhenNoDeviceOpens) {
  test::ScopedAudioDriver driver("no-such-driver");
  // Must exist before the mixer, whose constructor gives the warning.
  test::LogCapture log;
  World world;
  AudioMixer mixer(world, AudioMixer::Mode::Device);
  EXPECT_EQ(mixer.mode(), AudioMixer::Mode::Silent);
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_NE(log.Warnings()[0].find("playing silently"), std::string::npos) << log.Warnings()[0];
  mixer.Play(ConstantClip("button", 0.5f, 0.05), {});
  EXPECT_EQ(mixer.played().size(), 1u);
}

// A window starts the device after its first frame: the opening never holds up the caller, the
// game thread mixes until a frame's end takes the device, and a looping voice plays on through.
TEST(DeviceMixer, ADeviceStartedLaterTakesOverAtAFramesEnd) {
  test::ScopedAudioDriver driver("dummy");
  World world;
  AudioMixer mixer(world, AudioMixer::Mode::Silent);
  // The clip lasts 0.05 s, so the voice passes its loop point over and over while the device is
  // opening.
  const VoiceId music = mixer.Play(ConstantClip("music", 0.2f, 0.05), {1.0f, 1.0f, true});
  mixer.StartDevice();
  EXPECT_EQ(mixer.mode(), AudioMixer::Mode::Silent) << "taken only at a frame's end";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Both steps are needed: the frames give the mixer a point at which to take the device, and the
  // sleep gives the opening time to finish.
  while (mixer.mode() != AudioMixer::Mode::Device && std::chrono::steady_clock::now() < deadline) {
    world.Advance(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (mixer.mode() != AudioMixer::Mode::Device) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  EXPECT_TRUE(mixer.IsPlaying(music));
  mixer.StartDevice();
  EXPECT_EQ(mixer.mode(), AudioMixer::Mode::Device) << "a second start changes nothing";
}

TEST(DeviceMixer, ADeviceStartThatFindsNoneStaysSilentWithOneWarning) {
  test::ScopedAudioDriver driver("no-such-driver");
  test::LogCapture log;
  World world;
  AudioMixer mixer(world, AudioMixer::Mode::Silent);
  mixer.StartDevice();
  // With this call no waiting loop is needed: a single frame afterwards is enough for the outcome
  // to be settled.
  mixer.FinishStartingDevice();
  world.Advance(1.0f / 60.0f);
  EXPECT_EQ(mixer.mode(), AudioMixer::Mode::Silent);
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_NE(log.Warnings()[0].find("playing silently"), std::string::npos) << log.Warnings()[0];
  const VoiceId voice = mixer.Play(ConstantClip("button", 0.5f, 0.05), {});
  world.Advance(0.1f);
  EXPECT_FALSE(mixer.IsPlaying(voice)) << "silent voices still end with game time";
}

}  // namespace
}  // namespace engine
