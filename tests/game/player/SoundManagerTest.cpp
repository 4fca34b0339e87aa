// Shared sound: effects on the effects source, the mute switches.
#include <gtest/gtest.h>

#include "PlayerTestWorld.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/foundation/SoundManager.hpp"

namespace {

using testing_support::PlayerTestWorld;

// Gives music, effects and an avatar a source each, so a test can tell by the source's path which
// of them played.
class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    t.CopyGameAssets({"audio"});
    ASSERT_TRUE(t.LoadScene("Test", engine::Json::parse(R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": true, "playOnBegin": true}]},
      {"name": "Effects", "components": [{"type": "AudioSource", "volume": 0.5}]},
      {"name": "Avatar", "components": [{"type": "AudioSource"}]},
      {"name": "Sound", "components": [{"type": "SoundManager", "musicAudioSource": "Music", "effectsAudioSource": "Effects",
        "buttonSound": "button", "woodHitSound": "wood_hit", "upgradeSound": "upgrade"}]}]})")));
    sound = game::SoundManager::singleton.get();
    ASSERT_NE(sound, nullptr);
    // The first frame lets playOnBegin take effect. Clearing the record afterwards keeps start-up
    // sounds out of the counts.
    t.Frames(1);
    t.mixer->ClearPlayed();
  }
  int PlayedOn(const char* source) {
    int count = 0;
    // Each comparison adds 0 or 1, so the result is the number of records whose path matches
    // exactly.
    for (const auto& record : t.mixer->played()) count += record.sourcePath == source;
    return count;
  }

  PlayerTestWorld t{"sound"};
  game::SoundManager* sound = nullptr;
};

TEST_F(Sound, MutedEffectsPlayNothingAndPlayAgainWhenUnmuted) {
  sound->MuteEffects(true);
  sound->PlayEffect(sound->buttonSound);
  EXPECT_EQ(PlayedOn("Effects"), 0);
  sound->MuteEffects(false);
  sound->PlayEffect(sound->upgradeSound);
  ASSERT_EQ(PlayedOn("Effects"), 1);
  EXPECT_EQ(t.mixer->played().back().clip, "upgrade");
  // The scene gives the Effects source a volume of 0.5, and the record must carry that value.
  EXPECT_FLOAT_EQ(t.mixer->played().back().volume, 0.5f) << "at the source's own volume";
}

TEST_F(Sound, TwoEffectsInOneFrameBothSoundOverlapping) {
  sound->PlayEffect(sound->buttonSound);
  sound->PlayEffect(sound->upgradeSound);
  t.Frames(1);
  ASSERT_EQ(PlayedOn("Effects"), 2);
  // No frame passes between the two calls, so both records must have the same time.
  EXPECT_EQ(t.mixer->played()[0].time, t.mixer->played()[1].time);
  EXPECT_TRUE(sound->effectsAudioSource->isPlaying());
  // The looping music is one voice and the effects are two, 1 + 2 = 3. If the second effect cut
  // off the first, only 2 would be left.
  EXPECT_GE(t.mixer->activeVoiceCount(), 3) << "music plus both effects";
}

TEST_F(Sound, MuteEverythingSilencesMusicAndEffectsButNotOtherSources) {
  ASSERT_TRUE(sound->musicAudioSource->isPlaying());
  sound->MuteEverything(true);
  EXPECT_FALSE(sound->musicAudioSource->isPlaying());
  EXPECT_FALSE(sound->musicAudioSource->enabled);
  sound->PlayEffect(sound->buttonSound);
  // The avatar's source is neither of the two the manager holds, so it must still sound while
  // everything is muted.
  t.Get("Avatar").GetComponent<engine::AudioSource>()->PlayOneShot(sound->woodHitSound);
  EXPECT_EQ(PlayedOn("Effects"), 0);
  EXPECT_EQ(PlayedOn("Avatar"), 1);
  sound->MuteEverything(false);
  EXPECT_TRUE(sound->musicAudioSource->enabled);
  EXPECT_TRUE(sound->effectsAudioSource->enabled);
}

TEST_F(Sound, ButtonOperationsFlipTheSwitches) {
  const engine::TypeInfo& type = engine::TypeOf<game::SoundManager>();
  ASSERT_NE(type.FindOperation("MuteMusic"), nullptr);
  // Finds the operation by its registered name and invokes it on the manager, so the test covers
  // the registration as well as the switch itself.
  type.FindOperation("MuteMusic")->invoke(*sound);
  EXPECT_FALSE(sound->musicAudioSource->enabled);
  type.FindOperation("UnmuteMusic")->invoke(*sound);
  EXPECT_TRUE(sound->musicAudioSource->enabled);
  type.FindOperation("PlayButtonSound")->invoke(*sound);
  ASSERT_EQ(PlayedOn("Effects"), 1);
  EXPECT_EQ(t.mixer->played().back().clip, "button");
}

}  // namespace
