/*
 * Checks how the player's profile is read from stored text, written back, refused when damaged and
 * saved through the preferences. Reading starts from a new profile and replaces the members the
 * text names, so older or partial documents still load. Text that does not fit is refused as a
 * whole, with a reason; in a running game that means a new profile, one warning and a copy of the
 * old file. The profile is one shared instance, so tests that go through it prepare the stored
 * file before scenes() starts the services, and ask for the profile after that.
 */
#include <gtest/gtest.h>

#include "GameTestWorld.hpp"
#include "TempFolder.hpp"
#include "game/foundation/Profile.hpp"

namespace {

using testing_support::GameTestWorld;

// Compared as text, so the order of members and the lack of spaces count. A member added to the
// profile must be added here and in the expected documents below.
constexpr const char* kNewProfile =
    R"({"level":1,"dollars":0,"gamesPlayed":0,"activeSkin":0,"settings":{"isMusicEnabled":true,"useVibrations":true,"displayAds":true},"skins":[0],"backpackLevel":1,"maxBackpackLevel":3})";

TEST(Profile, NewProfileDocumentIsExact) {
  GameTestWorld t("profile-new");
  t.scenes();
  game::Profile& profile = game::Profile::instance();
  // The key is spelled out because a changed key would leave profiles already saved under this one
  // unread.
  EXPECT_EQ(game::Profile::GetPrefsKey(), "Brixo_Profile_1");
  EXPECT_EQ(profile.GetJson(), kNewProfile);
  EXPECT_FALSE(t.preferences->HasKey("Brixo_Profile_1")) << "a new profile waits for the periodic save";
}

TEST(Profile, StoredDocumentsFillANewProfileMemberByMember) {
  struct Case {
    const char* stored;
    const char* expectedJson;
  };
  const Case cases[] = {
      {R"({"level":2,"dollars":5})",
       R"({"level":2,"dollars":5,"gamesPlayed":0,"activeSkin":0,"settings":{"isMusicEnabled":true,"useVibrations":true,"displayAds":true},"skins":[0],"backpackLevel":1,"maxBackpackLevel":3})"},
      {R"({"settings":{"useVibrations":false},"extra":42})",
       R"({"level":1,"dollars":0,"gamesPlayed":0,"activeSkin":0,"settings":{"isMusicEnabled":true,"useVibrations":false,"displayAds":true},"skins":[0],"backpackLevel":1,"maxBackpackLevel":3})"},
      // A stored list replaces the new profile's list, so it does not grow by one entry a run.
      {R"({"skins":[0,0]})",
       R"({"level":1,"dollars":0,"gamesPlayed":0,"activeSkin":0,"settings":{"isMusicEnabled":true,"useVibrations":true,"displayAds":true},"skins":[0,0],"backpackLevel":1,"maxBackpackLevel":3})"},
      {R"({"dollars":-20,"backpackLevel":3})",
       R"({"level":1,"dollars":-20,"gamesPlayed":0,"activeSkin":0,"settings":{"isMusicEnabled":true,"useVibrations":true,"displayAds":true},"skins":[0],"backpackLevel":3,"maxBackpackLevel":3})"},
  };
  for (const Case& c : cases) {
    // Members missing from the text keep their new-profile values, inside settings too, and the
    // unknown "extra" does not come back out. Negative money is accepted, and so is a backpack
    // level equal to its maximum.
    auto profile = game::Profile::FromJson(c.stored);
    ASSERT_TRUE(profile.has_value()) << c.stored;
    EXPECT_EQ(profile->GetJson(), c.expectedJson) << c.stored;
  }
}

TEST(Profile, SkinsDoNotGrowAcrossRuns) {
  GameTestWorld t("profile-skins");
  t.scenes();
  // If loading added the stored skins to the new profile's own entry, the list would grow by one
  // in each run and hold 4 at the end.
  for (int run = 0; run < 3; ++run) {
    game::Profile::instance().Save();
    t.Restart();
  }
  EXPECT_EQ(game::Profile::instance().skins.size(), 1u);
}

TEST(Profile, TextThatIsNotAProfileGivesANewProfileAndKeepsACopy) {
  const char* badTexts[] = {"null", "not json", R"({"level":"two"})", R"({"settings":{"displayAds":1}})",
                            R"({"skins":"all"})", R"([1,2])", R"({"dollars":99999999999})",
                            // Beyond the 64-bit signed range: once read modulo 2^64 as -1 and -2.
                            R"({"dollars":18446744073709551615,"level":18446744073709551614})",
                            R"({"gamesPlayed":9223372036854775808})", R"({"skins":[4294967296]})",
                            R"({"skins":[18446744073709551615]})", R"({"activeSkin":-9223372036854775809})"};
  // Nested deep enough to overflow the stack of anything that walks it level by level.
  const std::string deep = R"({"level":2,"skins":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  std::vector<std::string> texts(std::begin(badTexts), std::end(badTexts));
  // This one cannot stand in the table above because it is built at run time.
  texts.push_back(deep);
  for (const std::string& bad : texts) {
    // A new world for each text, so that warnings and copies are counted from zero.
    GameTestWorld t("profile-bad");
    {
      // The block closes this store before the game opens its own on the same folder.
      engine::PreferenceStore seed(t.dataFolder);
      seed.SetString("Brixo_Profile_1", bad);
      // An unrelated entry: finding it in the copy proves that the whole file was kept and not
      // just the profile's text.
      seed.SetString("other", "kept");
      seed.Save();
    }
    t.scenes();
    game::Profile& profile = game::Profile::instance();
    // The nested text is over 200,000 characters long, so failure messages show just its first 80.
    EXPECT_EQ(profile.GetJson(), kNewProfile) << bad.substr(0, 80);
    ASSERT_EQ(t.warnings.size(), 1u) << bad.substr(0, 80) << ": " << (t.warnings.empty() ? "" : t.warnings.front());
    EXPECT_NE(t.warnings[0].find("prefs.json"), std::string::npos) << t.warnings[0];
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(t.dataFolder)) {
      if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
        ++copies;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("other"), std::string::npos) << "the copy holds the whole file as it was";
      }
    }
    EXPECT_EQ(copies, 1) << bad.substr(0, 80);
    // The lists would be refused anyway for not being whole numbers. The reason must be the depth,
    // which shows that the text was turned away before anything walked down into it.
    if (bad == deep) {
      EXPECT_NE(t.warnings[0].find("nested deeper than 128 levels"), std::string::npos) << t.warnings[0];
    }
  }
}

// A backpack level outside 1 to the maximum left the avatar without a box, or priced the shop
// beyond what 32 bits hold; such a profile goes the way of any damaged one.
TEST(Profile, BackpackLevelsOutOfRangeAreADamagedProfile) {
  struct Case {
    const char* stored;
    const char* reason;
  };
  // The reasons are looked for as parts of the message, so some give just its beginning. In the
  // last case level 1 is also outside 1 to 0, but the maximum is what gets named.
  const Case cases[] = {
      {R"({"dollars":1180,"backpackLevel":-1})", R"("backpackLevel" is -1, outside 1 to "maxBackpackLevel" 3)"},
      {R"({"backpackLevel":0})", R"("backpackLevel" is 0)"},
      {R"({"backpackLevel":50000000})", R"("backpackLevel" is 50000000)"},
      {R"({"backpackLevel":3,"maxBackpackLevel":2})", R"("backpackLevel" is 3, outside 1 to "maxBackpackLevel" 2)"},
      {R"({"backpackLevel":1,"maxBackpackLevel":0})", R"("maxBackpackLevel" is 0, below 1)"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(game::Profile::FromJson(c.stored, &why).has_value()) << c.stored;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.stored << ": " << why;
  }
  // The upper bound is included and comes from the profile itself, so 5 of 5 passes although a new
  // profile's maximum is 3.
  EXPECT_TRUE(game::Profile::FromJson(R"({"backpackLevel":5,"maxBackpackLevel":5})").has_value());

  GameTestWorld t("profile-backpack-range");
  {
    // The same damage once more through a real start, to see that the reason found by FromJson
    // reaches the warning.
    engine::PreferenceStore seed(t.dataFolder);
    seed.SetString("Brixo_Profile_1", cases[0].stored);
    seed.Save();
  }
  t.scenes();
  EXPECT_EQ(game::Profile::instance().GetJson(), kNewProfile);
  ASSERT_EQ(t.warnings.size(), 1u);
  EXPECT_NE(t.warnings[0].find("backpackLevel"), std::string::npos) << t.warnings[0];
  EXPECT_NE(t.warnings[0].find("kept a copy"), std::string::npos) << t.warnings[0];
}

// The parser stops at a NUL and would take the text before it as the whole profile.
TEST(Profile, ANulCharacterInTheProfileIsNamedNotSkipped) {
  // The length has to be given, since a string made from the literal alone would end at the NUL.
  // It is 11 characters, the NUL and 13 more, 25 in all.
  const std::string stored("{\"level\":2}\0{\"dollars\":5}", 25);
  std::string why;
  EXPECT_FALSE(game::Profile::FromJson(stored, &why).has_value());
  // Offsets count from 0, so the NUL after 11 characters is at 11.
  EXPECT_NE(why.find("NUL character at offset 11"), std::string::npos) << why;
}

// The reason names the member, and the value where its range is the trouble; a member the
// profile does not know, at any depth, is no trouble.
TEST(Profile, ADamagedMemberIsNamedWithWhatIsWrongWithIt) {
  struct Case {
    const char* stored;
    const char* reason;
  };
  // Nested trouble is reported as a path from the outside in, and list entries count from 0: the
  // second skin is [1]. Its value is 2 to the 32nd, one more than 32 bits can hold.
  const Case cases[] = {
      {R"({"level":"two"})", R"("level": expected a whole number, got a text)"},
      {R"({"activeSkin":"Default"})", R"("activeSkin": expected a whole number, got a text)"},
      {R"({"dollars":99999999999})", R"("dollars": 99999999999 is out of range)"},
      {R"({"settings":{"displayAds":1}})", R"("settings": "displayAds": expected true or false, got a whole number)"},
      {R"({"settings":[true]})", R"("settings": expected an object, got a list)"},
      {R"({"skins":[0,4294967296]})", R"("skins": [1]: 4294967296 is out of range)"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(game::Profile::FromJson(c.stored, &why).has_value()) << c.stored;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.stored << ": " << why;
  }
  const auto later = game::Profile::FromJson(R"({"settings":{"isMusicEnabled":false,"later":1},"later":{"x":1}})");
  ASSERT_TRUE(later.has_value());
  EXPECT_FALSE(later->settings.isMusicEnabled);
}

// The newest owner's store is the one the profile saves into; an older owner going does not take
// it away, and once its own owner has taken it back the profile saves nowhere.
TEST(Profile, SavesIntoTheStoreItWasGivenUntilItsOwnerTakesItBack) {
  testsupport::TempFolder folder("profile-services");
  engine::PreferenceStore older(folder.path / "older");
  engine::PreferenceStore newer(folder.path / "newer");
  // Drops a profile left by an earlier test, so that the one used below is made while the newer
  // store is in place.
  game::Profile::ForgetInstance();
  game::Profile::UseServices(&older, nullptr);
  game::Profile::UseServices(&newer, nullptr);
  // The older store is no longer the current one, so giving it back must change nothing.
  game::Profile::ReleaseServices(older);
  game::Profile::instance().Save();
  EXPECT_TRUE(newer.HasKey("Brixo_Profile_1"));
  EXPECT_FALSE(older.HasKey("Brixo_Profile_1"));
  game::Profile::ReleaseServices(newer);
  // The first save left the key in the store. Deleting it makes a second write visible.
  newer.DeleteKey("Brixo_Profile_1");
  game::Profile::instance().Save();
  EXPECT_FALSE(newer.HasKey("Brixo_Profile_1"));
  // Leaves no profile behind for the tests that follow in the same process.
  game::Profile::ForgetInstance();
}

TEST(Profile, UnreadablePreferencesFileStartsANewProfile) {
  GameTestWorld t("profile-corrupt-file");
  std::filesystem::create_directories(t.dataFolder);
  // Here the file as a whole cannot be parsed, unlike the cases above where a readable file holds
  // a bad profile. It must be written before scenes() opens the preferences.
  std::ofstream(t.dataFolder / "prefs.json") << "{ this is not json";
  t.scenes();
  EXPECT_EQ(game::Profile::instance().GetJson(), kNewProfile);
  EXPECT_EQ(t.warnings.size(), 1u);
}

TEST(Profile, MoneyHasNoBoundButNeverOverflows) {
  game::Profile profile;
  // 20 less 30 gives -10, so debt is kept and also written out.
  profile.dollars = 20;
  profile.RemoveDollars(30);
  EXPECT_EQ(profile.dollars, -10);
  EXPECT_NE(profile.GetJson().find(R"("dollars":-10)"), std::string::npos);
  // The largest 32-bit signed value. Adding 2 must stay there, as wrapping round would turn a
  // fortune into a huge debt.
  profile.dollars = 2147483647;
  profile.AddDollars(2);
  EXPECT_EQ(profile.dollars, 2147483647);
}

TEST(Profile, IncrementLevelWrapsByTheBuildList) {
  GameTestWorld t("profile-levels");
  t.WriteBuildList({"Intro", "Level 1", "Level 2", "Level 3"});
  t.scenes();
  // The list holds three levels after Intro, so 3 goes back to 1. Numbers outside 1 to 3 also lead
  // to 1 instead of being counted up: -4 does not become -3.
  const std::pair<int, int> cases[] = {{1, 2}, {2, 3}, {3, 1}, {7, 1}, {0, 1}, {-4, 1}};
  for (auto [from, to] : cases) {
    // A local profile, apart from the shared one; the number of levels still comes from the build
    // list written above.
    game::Profile profile;
    profile.level = from;
    profile.IncrementLevel();
    EXPECT_EQ(profile.level, to) << from;
  }
}

}  // namespace
