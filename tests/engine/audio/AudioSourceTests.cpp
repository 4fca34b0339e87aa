/*
 * Checks AudioSource, the component through which a scene object plays sounds, by what reaches a
 * silent AudioMixer in the same world. Play runs the source's one main voice and PlayOneShot adds
 * voices beside it, while Stop, silencing and destruction end both kinds. Changes to a source's
 * fields reach sounding voices when the world advances, so such tests run a frame before they look
 * at the mixer. The later tests fill a source from JSON through the type registry and copy one
 * that is playing.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.hpp"
#include "engine/audio/AudioAssets.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/core/World.hpp"

namespace engine {
namespace {

using test::ConstantClip;

constexpr float kFrame = 1.0f / 60.0f;

class AudioSourceTest : public ::testing::Test {
 protected:
  // Makes an object with a source whose clip is set but not started. Without a parent, the path in
  // the play record is just the object's name.
  AudioSource& MakeSource(const std::string& name, std::shared_ptr<AudioClip> clip, Object* parent = nullptr) {
    Object& object = world.CreateObject(name, parent);
    AudioSource& source = object.AddComponent<AudioSource>();
    // The parts of a braced list are evaluated from left to right, so the name is read before the
    // pointer is moved away.
    source.clip = {clip->name(), std::move(clip)};
    return source;
  }

  // Returns the first left sample of a 64-frame block. This is no game frame: it moves the voices
  // on by only 64 samples and leaves the world's clock alone.
  float MixOneFrame() {
    std::vector<float> out(2 * 64);
    mixer.Mix(out.data(), 64);
    return out[0];
  }

  World world;
  AudioMixer mixer{world, AudioMixer::Mode::Silent};
};

TEST_F(AudioSourceTest, OneShotsInOneFrameOverlapAndAreBothHeard) {
  AudioSource& source = MakeSource("Press", ConstantClip("press_work", 0.2f, 1.0));
  source.volume = 0.5f;
  auto hit = ConstantClip("wood_hit", 0.4f, 1.0);
  source.PlayOneShot(*hit);
  // The scale given here multiplies the source's own volume, 0.5 * 0.5 = 0.25, so the two hits add
  // up to 0.2 + 0.1 = 0.3.
  source.PlayOneShot(AssetRef<AudioClip>{"wood_hit", hit}, 0.5f);

  ASSERT_EQ(mixer.played().size(), 2u);
  EXPECT_EQ(mixer.played()[0].clip, "wood_hit");
  EXPECT_EQ(mixer.played()[0].sourcePath, "Press");
  EXPECT_FLOAT_EQ(mixer.played()[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(mixer.played()[1].volume, 0.25f);
  EXPECT_EQ(mixer.activeVoiceCount(), 2);
  EXPECT_NEAR(MixOneFrame(), 0.4f * 0.5f + 0.4f * 0.25f, 1e-6f);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheMainVoiceWhileOneShotsRunOnTop) {
  AudioSource& source = MakeSource("Truck", ConstantClip("upgrade", 0.1f, 1.0));
  source.Play();
  // The clip's only owner is a temporary that ends with this statement, so the voice has to keep
  // the clip alive itself.
  source.PlayOneShot(*ConstantClip("button", 0.3f, 1.0));
  // Replaces the first main voice, so three plays leave two voices: 0.1 + 0.3 = 0.4. Had the first
  // gone on, the sum would be 0.5.
  source.Play();
  EXPECT_EQ(mixer.played().size(), 3u);
  EXPECT_EQ(mixer.activeVoiceCount(), 2);
  EXPECT_NEAR(MixOneFrame(), 0.4f, 1e-6f);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(MixOneFrame(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotOfAClipNotOwnedByASharedPointerIsSafe) {
  AudioSource& source = MakeSource("Button", ConstantClip("button", 0.0f, 0.1));
  {
    // Lives on the stack and is gone before anything is mixed, so hearing 0.5 below means the
    // voice does not depend on this object.
    const AudioClip local("local", 1, std::vector<float>(4800, 0.5f));
    source.PlayOneShot(local);
  }
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.5f);
}

// One way to silence a source, either on the source itself or through its parent object.
struct SilenceCase {
  const char* label;
  void (*silence)(AudioSource& source, Object& parent);
};

class SilencedSource : public AudioSourceTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(SilencedSource, NeitherPlaysNorRecords) {
  Object& parent = world.CreateObject("Yard");
  AudioSource& source = MakeSource("Speaker", ConstantClip("music", 0.5f, 1.0), &parent);
  // Silenced before the first play, so the calls below must do nothing at all, not even leave a
  // record.
  GetParam().silence(source, parent);
  source.Play();
  source.PlayOneShot(source.clip);
  EXPECT_TRUE(mixer.played().empty());
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(MixOneFrame(), 0.0f);
}

TEST_P(SilencedSource, StopsItsVoicesWhenSilencedWhilePlaying) {
  Object& parent = world.CreateObject("Yard");
  AudioSource& source = MakeSource("Speaker", ConstantClip("music", 0.5f, 10.0), &parent);
  // A loop cannot run out, so the main voice can fall silent only because it was stopped.
  source.loop = true;
  source.Play();
  source.PlayOneShot(source.clip);
  EXPECT_TRUE(source.isPlaying());
  GetParam().silence(source, parent);
  // Writing the enabled field runs no code, so the source can notice it only in a frame; the other
  // ways are given the same frame.
  world.Advance(kFrame);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
  EXPECT_EQ(MixOneFrame(), 0.0f);
}

// All four ways must act alike. The lambdas capture nothing, which lets them convert to the plain
// function pointer, and the labels become the tests' names.
INSTANTIATE_TEST_SUITE_P(
    Ways, SilencedSource,
    ::testing::Values(SilenceCase{"SetEnabledFalse", [](AudioSource& s, Object&) { s.SetEnabled(false); }},
                      SilenceCase{"EnabledFieldFalse", [](AudioSource& s, Object&) { s.enabled = false; }},
                      SilenceCase{"ObjectInactive", [](AudioSource& s, Object&) { s.object().SetActive(false); }},
                      SilenceCase{"ParentInactive", [](AudioSource&, Object& p) { p.SetActive(false); }}),
    [](const ::testing::TestParamInfo<SilenceCase>& info) { return std::string(info.param.label); });

TEST_F(AudioSourceTest, ReenabledSourcePlaysAgain) {
  AudioSource& source = MakeSource("Speaker", ConstantClip("button", 0.5f, 1.0));
  source.SetEnabled(false);
  // This play is lost, not saved up for later: after enabling and a second Play the record holds
  // one entry.
  source.Play();
  source.SetEnabled(true);
  source.Play();
  EXPECT_EQ(mixer.played().size(), 1u);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, PitchShortensLaterPlays) {
  AudioSource& source = MakeSource("Press", ConstantClip("press_work", 0.5f, 1.0));
  source.pitch = 2.0f;
  source.Play();
  EXPECT_FLOAT_EQ(mixer.played().back().pitch, 2.0f);
  std::vector<float> out(2 * 480);
  double seconds = 0.0;
  while (source.isPlaying() && seconds < 2.0) {
    // Each round is 480 frames, or 10 ms. The one-second clip at pitch 2 should be over after
    // about 50 of them.
    mixer.Mix(out.data(), 480);
    seconds += 0.01;
  }
  EXPECT_NEAR(seconds, 0.5, 0.0101);
}

TEST_F(AudioSourceTest, PitchAndVolumeFollowTheLoopingVoiceLive) {
  constexpr int kFrames = 48000;
  AudioSource& source = MakeSource("Music", test::IndexClip("music", kFrames));
  source.loop = true;
  source.Play();
  source.pitch = 2.0f;
  source.volume = 0.5f;
  // The new values are passed on to the voice in this frame. It also moves the voice along, so the
  // check below compares two neighbouring samples and not a position.
  world.Advance(kFrame);
  std::vector<float> out(2 * 200);
  mixer.Mix(out.data(), 200);
  EXPECT_NEAR(out[2 * 101] - out[2 * 100], 0.5f * 2.0f / kFrames, 1e-6f);
}

TEST_F(AudioSourceTest, LoopingSourceWithPlayOnBeginStartsAndKeepsPlaying) {
  AudioSource& music = MakeSource("Music", ConstantClip("music", 0.25f, 0.5));
  music.loop = true;
  music.playOnBegin = true;
  AudioSource& quiet = MakeSource("Quiet", ConstantClip("button", 0.25f, 0.5));
  // The source does not start when it is added, which leaves time to set its fields; the first
  // frame starts it.
  EXPECT_TRUE(mixer.played().empty());

  world.Advance(kFrame);
  ASSERT_EQ(mixer.played().size(), 1u);
  EXPECT_EQ(mixer.played()[0].sourcePath, "Music");
  EXPECT_TRUE(mixer.played()[0].loop);
  // Three seconds, six turns of the half-second clip. Going round again is not a new play, so the
  // record keeps its single entry.
  for (int frame = 0; frame < 180; ++frame) world.Advance(kFrame);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(quiet.isPlaying());
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.25f);
  EXPECT_EQ(mixer.played().size(), 1u);
}

TEST_F(AudioSourceTest, OneShotEndsWithItsClip) {
  AudioSource& source = MakeSource("Button", ConstantClip("button", 0.5f, 0.1));
  source.PlayOneShot(source.clip);
  // The two steps stand on either side of the clip's 0.1 s: 0.05 s is short of it and 0.11 s is
  // past it.
  world.Advance(0.05f);
  EXPECT_TRUE(source.isPlaying());
  world.Advance(0.06f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectOrItsParentStopsItsVoices) {
  Object& yard = world.CreateObject("Yard");
  AudioSource& child = MakeSource("Press", ConstantClip("press_work", 0.25f, 5.0), &yard);
  AudioSource& own = MakeSource("Truck", ConstantClip("upgrade", 0.25f, 5.0));
  child.loop = true;
  child.Play();
  child.PlayOneShot(child.clip);
  own.Play();
  EXPECT_EQ(mixer.activeVoiceCount(), 3);

  // Takes the child with it, and both its main voice and its one-shot, so three voices become one.
  world.Destroy(yard);
  EXPECT_EQ(mixer.activeVoiceCount(), 1);
  world.Destroy(own.object());
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
  EXPECT_EQ(MixOneFrame(), 0.0f);
  // One more frame, to show that the world runs on without the destroyed sources.
  world.Advance(kFrame);
}

TEST_F(AudioSourceTest, WithoutAMixerEverythingIsQuietlyNothing) {
  // The fixture's mixer belongs to the other world, so this source finds none in its own; each
  // call, and the destruction too, must cope with that.
  World bare;
  Object& object = bare.CreateObject("Speaker");
  AudioSource& source = object.AddComponent<AudioSource>();
  source.clip = {"button", ConstantClip("button", 0.5f, 0.1)};
  source.Play();
  source.PlayOneShot(source.clip);
  EXPECT_FALSE(source.isPlaying());
  bare.Destroy(object);
}

// ---- Field table ---------------------------------------------------------------------------

class JsonReadContext : public ReadContext {
 public:
  // Keeps a reference only, so the library must outlive the context.
  explicit JsonReadContext(AssetLibrary& assets) : assets_(assets) {}
  // Failures are collected instead of thrown, so a test can count them and read their text.
  void Fail(std::string message) override { failures.push_back(std::move(message)); }
  void DeferReference(std::string, Binder) override {}
  AssetLibrary& assets() override { return assets_; }
  std::vector<std::string> failures;

 private:
  AssetLibrary& assets_;
};

TEST_F(AudioSourceTest, SceneFieldsLoadTheClipByNameAndOperationsPlayAndStop) {
  // The registry can find "AudioSource" by name only once the types are registered.
  RegisterAudioTypes();
  const TypeInfo* type = TypeRegistry::Global().Find("AudioSource");
  ASSERT_NE(type, nullptr);

  test::TempFolder folder;
  test::WriteBytes(folder.path / "audio" / "music.wav", test::MakeWav({1, 2, 44100, 16}, test::Ramp(4410, 2)));
  // The folder and the audio loader must both be set before the clip field is read, since reading
  // it looks up "music" in this library.
  world.assets().SetRoot(folder.path);
  RegisterAudioAssets(world.assets());

  Object& object = world.CreateObject("Music");
  Component& component = object.AddComponent<AudioSource>();
  // The component must point to the very entry found by name, because the field readers and
  // operations taken from that entry are used on it.
  ASSERT_EQ(&component.type(), type);
  const Json fields = Json::parse(R"({"clip": "music", "volume": 0.5, "pitch": 1.25, "loop": true,
                                      "playOnBegin": true, "enabled": true})");
  JsonReadContext context(world.assets());
  for (const auto& [name, value] : fields.items()) {
    const FieldInfo* field = type->FindField(name);
    ASSERT_NE(field, nullptr) << name;
    field->read(component, value, context);
  }
  EXPECT_TRUE(context.failures.empty());
  auto& source = static_cast<AudioSource&>(component);
  ASSERT_TRUE(source.clip);
  // Clips are brought to the mixer's rate on loading: 4410 frames at 44100 are 0.1 s, which is
  // 4800 frames at 48000.
  EXPECT_EQ(source.clip->frameCount(), 4800);

  type->FindOperation("Play")->invoke(component);
  ASSERT_EQ(mixer.played().size(), 1u);
  EXPECT_EQ(mixer.played()[0].clip, "music");
  EXPECT_FLOAT_EQ(mixer.played()[0].pitch, 1.25f);
  EXPECT_TRUE(source.isPlaying());
  type->FindOperation("Stop")->invoke(component);
  EXPECT_FALSE(source.isPlaying());

  {
    // A fresh context, so its one failure is that of the unknown name.
    JsonReadContext missing(world.assets());
    type->FindField("clip")->read(component, Json("no_such_clip"), missing);
    ASSERT_EQ(missing.failures.size(), 1u);
    EXPECT_NE(missing.failures[0].find("unknown audio clip \"no_such_clip\""), std::string::npos);
  }
}

TEST_F(AudioSourceTest, ACopyOfAPlayingSourceStartsSilent) {
  AudioSource& source = MakeSource("Speaker", ConstantClip("music", 0.25f, 5.0));
  source.loop = true;
  source.Play();
  Object& copy = world.Spawn(source.object());
  AudioSource* copied = copy.GetComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->loop);
  EXPECT_FALSE(copied->isPlaying());
  // The copy holds none of the original's voices, so stopping it must leave the original sounding.
  copied->Stop();
  EXPECT_TRUE(source.isPlaying());
}

}  // namespace
}  // namespace engine
