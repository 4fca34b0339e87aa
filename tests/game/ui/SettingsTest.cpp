// The settings switches: music, vibration and hints, at once and across runs.
#include <gtest/gtest.h>

#include "UiTestWorld.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Image.hpp"
#include "game/foundation/Profile.hpp"
#include "game/foundation/SoundManager.hpp"
#include "game/guide/Guide.hpp"
#include "game/guide/HintsSetting.hpp"
#include "game/util/Haptic.hpp"

namespace {

// Drives the settings panel with real pointer clicks and checks the effect in three places: the
// switch sprite, the stored setting, and the sound, haptics or guide that it governs.
class Settings : public ::testing::Test {
 protected:
  // The extra frame gives the freshly loaded level time to settle before a test looks at it; the
  // music source is set to play on begin.
  void SetUp() override {
    ASSERT_TRUE(w.Load());
    w.Frames(1);
  }
  bool PanelOpen() { return w.Get("Overlay/Settings/Backdrop").activeInHierarchy(); }
  engine::AudioSource& music() { return w.Component<engine::AudioSource>("Sound/Music"); }
  // Looks the row up by path and needs no open panel, which is how the tests read the switches
  // right after a new load.
  std::string SwitchSprite(const std::string& row) {
    return w.Component<engine::Image>("Overlay/Settings/Backdrop/Window/" + row + "/Switch").sprite.asset->name();
  }

  testing_support::UiTestWorld w{"settings"};
};

TEST_F(Settings, TheCogOpensThePanelAndDoneClosesIt) {
  EXPECT_FALSE(PanelOpen());
  w.Click("Overlay/Settings/Cog");
  EXPECT_TRUE(PanelOpen());
  w.Click("Overlay/Settings/Backdrop/Window/Done");
  EXPECT_FALSE(PanelOpen());
}

TEST_F(Settings, TheMusicSwitchMutesAtOnceAndUnmutingBringsTheMusicBack) {
  ASSERT_TRUE(music().isPlaying());
  w.Click("Overlay/Settings/Cog");
  EXPECT_EQ(SwitchSprite("Music"), "switch_on");
  w.Click("Overlay/Settings/Backdrop/Window/Music/Switch");
  EXPECT_FALSE(game::Profile::instance().settings.isMusicEnabled);
  EXPECT_FALSE(music().isPlaying());
  EXPECT_EQ(SwitchSprite("Music"), "switch_off");
  // Half a minute is not needed here; thirty frames are enough to catch a per-frame update that
  // would start the music again.
  w.Frames(30);
  EXPECT_FALSE(music().isPlaying()) << "stays silent";
  w.Click("Overlay/Settings/Backdrop/Window/Music/Switch");
  EXPECT_TRUE(game::Profile::instance().settings.isMusicEnabled);
  EXPECT_TRUE(music().isPlaying()) << "the music comes back, not just the switch";
  EXPECT_TRUE(game::Profile::instance().settings.displayAds) << "left as it is";
}

TEST_F(Settings, UnmutingThroughTheSoundManagerAloneRestartsTheMusic) {
  game::SoundManager& sound = *game::SoundManager::singleton;
  // Goes around the panel and the profile setting, so restarting the source has to be the sound
  // manager's own work. No frame is stepped between the unmute and the check: the music must be
  // playing when the call returns.
  sound.MuteMusic(true);
  w.Frames(2);
  ASSERT_FALSE(music().isPlaying());
  sound.MuteMusic(false);
  EXPECT_TRUE(music().isPlaying());
  sound.MuteMusic(false);  // again: no second voice
  w.Frames(1);
  EXPECT_TRUE(music().isPlaying());
}

TEST_F(Settings, WithVibrationOffNoPulseReachesTheHaptics) {
  // Counts are compared with this starting value, so pulses from loading the level would not
  // disturb the test. The first pulse proves that the counter works; the second, after the switch,
  // must leave it at one more than before.
  const int before = w.t.game.haptics.LightImpactCount();
  game::LightHaptic(w.t.world());
  EXPECT_EQ(w.t.game.haptics.LightImpactCount(), before + 1);
  w.Click("Overlay/Settings/Cog");
  w.Click("Overlay/Settings/Backdrop/Window/Vibration/Switch");
  EXPECT_FALSE(game::Profile::instance().settings.useVibrations);
  EXPECT_EQ(SwitchSprite("Vibration"), "switch_off");
  game::LightHaptic(w.t.world());
  EXPECT_EQ(w.t.game.haptics.LightImpactCount(), before + 1);
}

TEST_F(Settings, SwitchesHoldAcrossRunsAndTheMusicStaysOffFromTheStart) {
  w.Click("Overlay/Settings/Cog");
  w.Click("Overlay/Settings/Backdrop/Window/Music/Switch");
  w.Click("Overlay/Settings/Backdrop/Window/Vibration/Switch");
  game::Profile::instance().Save();  // what the periodic save does
  // The search is for exact text, so the order of the three keys and the absence of spaces are
  // part of what is checked.
  EXPECT_NE(game::Profile::instance().GetJson().find(
                R"("settings":{"isMusicEnabled":false,"useVibrations":false,"displayAds":true})"),
            std::string::npos)
      << "the stored document keeps its shape";

  // The next run reads the profile from the store and loads the level afresh.
  game::Profile::ForgetInstance();
  // The order of the steps stands in for a restart: save the profile, drop the instance in memory,
  // flush the store, then load. If the old instance were kept, the checks below would read memory
  // and prove nothing about the store.
  w.t.game.preferences->Flush();
  ASSERT_TRUE(w.Load());
  w.Frames(2);
  EXPECT_FALSE(game::Profile::instance().settings.isMusicEnabled);
  EXPECT_FALSE(game::Profile::instance().settings.useVibrations);
  // The scene asks this source to play on begin, so the silence can only come from the stored
  // setting. The source is looked up again because the scene has been reloaded.
  EXPECT_FALSE(w.Component<engine::AudioSource>("Sound/Music").isPlaying()) << "silent from the start";
  EXPECT_EQ(SwitchSprite("Music"), "switch_off");
}

TEST_F(Settings, TheHintsSwitchHidesTheGuideAndIsKeptBesideTheProfileNotInIt) {
  // Finds the line by path on each call and keeps no pointer, so it can still be used after the
  // second load below.
  auto lineShown = [&] { return w.Get("Overlay/Guide/Line").activeInHierarchy(); };
  w.Frames(2);
  ASSERT_TRUE(lineShown()) << "on in a fresh profile";
  // Taken before the switch is touched, to show later that turning hints off changes nothing in
  // the profile document.
  const std::string profileBefore = game::Profile::instance().GetJson();

  w.Click("Overlay/Settings/Cog");
  EXPECT_EQ(SwitchSprite("Hints"), "switch_on");
  w.Click("Overlay/Settings/Backdrop/Window/Hints/Switch");
  w.Frames(30);
  EXPECT_FALSE(lineShown());
  EXPECT_FALSE(game::Guide::singleton->shown);
  EXPECT_FALSE(w.Component<engine::Image>("Overlay/Guide/Marker").enabled);
  EXPECT_EQ(SwitchSprite("Hints"), "switch_off");
  // The setting lives under its own preferences key, as the plain text "off".
  EXPECT_EQ(w.t.game.preferences->GetString(game::HintsSetting::PrefsKey), "off");
  EXPECT_EQ(game::Profile::instance().GetJson(), profileBefore) << "the stored document stays as it is";

  // The next run starts with hints off.
  game::Profile::instance().Save();
  game::Profile::ForgetInstance();
  // Hints are stored apart from the profile, so the new run depends on the preferences being
  // flushed as well as on the profile being forgotten.
  w.t.game.preferences->Flush();
  ASSERT_TRUE(w.Load());
  w.Frames(30);
  EXPECT_FALSE(lineShown());
  EXPECT_EQ(SwitchSprite("Hints"), "switch_off");
  // Switching back on after a restart shows that the stored "off" is a starting value and not a
  // lock.
  w.Click("Overlay/Settings/Cog");
  w.Click("Overlay/Settings/Backdrop/Window/Hints/Switch");
  w.Frames(30);
  EXPECT_TRUE(lineShown());
}

TEST_F(Settings, AStoredHintsValueThatIsNeitherOnNorOffLeavesHintsOn) {
  // An unknown value counts as on, and the raw text stays available through Unreadable.
  w.t.game.preferences->SetString(game::HintsSetting::PrefsKey, "maybe");
  EXPECT_TRUE(game::HintsSetting::IsOn(w.t.world()));
  EXPECT_EQ(game::HintsSetting::Unreadable(w.t.world()), "maybe");
}

}  // namespace
