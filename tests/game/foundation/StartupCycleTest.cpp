// The level cycle from a first launch: start scene, level, completion, victory window, next level.
#include <gtest/gtest.h>

#include "GameTestWorld.hpp"
#include "SceneJson.hpp"
#include "StoredProfile.hpp"
#include "game/foundation/Core.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/Level.hpp"
#include "game/ui/UIVictoryWindow.hpp"

namespace {

using testing_support::GameTestWorld;

// The start scene keeps Core and SettingsManager on one root object and the SceneLoader on
// another. Continue comes back to this scene, so each round brings in a further Core, which is
// what CoreCount watches.
constexpr const char* kIntro = R"({"objects": [
  {"name": "Core", "components": [{"type": "Core"}, {"type": "SettingsManager"}]},
  {"name": "Loader", "components": [{"type": "SceneLoader"}]}
]})";

// Fills a template level with the given orders. The victory panel starts inactive, so finding it
// active later proves that the window was opened during play.
engine::Json LevelScene(const engine::Json& orders) {
  engine::Json scene = engine::Json::parse(R"({"objects": [
    {"name": "Game", "components": [{"type": "GameManager"}, {"type": "Level", "bottleCosts": []}]},
    {"name": "Victory", "components": [{"type": "UIVictoryWindow", "panel": "Victory/Panel"}],
     "children": [{"name": "Panel", "active": false}]}
  ]})");
  // The write has to land inside `scene`, so this relies on both helpers handing back references
  // into it.
  testing_support::ComponentOf(testing_support::ObjectAt(scene, "Game"), "Level")["bottleCosts"] = orders;
  return scene;
}

class StartupCycle : public ::testing::Test {
 protected:
  // Three levels whose orders are all paid already, so each completes on its first frame.
  void WriteGame(const std::string& orders = "[]") {
    // The level numbers run from 1 to 3 without a gap. The wrap after Level 3 and the choice of
    // out-of-range numbers in StartupFallback both depend on that count.
    t.WriteBuildList({"Intro", "Level 1", "Level 2", "Level 3"});
    t.WriteAsset("scenes/Intro.json", kIntro);
    const engine::Json level = LevelScene(engine::Json::parse(orders));
    for (int i = 1; i <= 3; ++i) t.WriteScene("Level " + std::to_string(i), level);
  }
  void Start() { ASSERT_TRUE(t.scenes().Load("Intro")); }
  // Goes over every root the world lists instead of looking up one object by name, so a surviving
  // Core and a newly loaded copy would both be counted.
  int CoreCount() {
    int count = 0;
    for (auto* root : t.world->roots()) count += static_cast<int>(root->GetComponentsInChildren<game::Core>(true).size());
    return count;
  }
  // Keeps the order of sending, so comparing the whole list also fails on an extra or repeated
  // event.
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& event : t.statistics->Sent()) names.push_back(event["event"].get<std::string>());
    return names;
  }
  GameTestWorld t{"cycle"};
};

TEST_F(StartupCycle, FirstRunLoadsLevelOneCountsTheStartAndSavesAfterASecond) {
  // An open order keeps the level from completing, so the stored profile below still names level
  // 1.
  WriteGame(R"([{"type": "Orange", "amount": 2}])");
  Start();
  t.Frames(2);
  EXPECT_EQ(t.scenes().activeSceneName(), "Level 1");
  EXPECT_EQ(game::Profile::instance().gamesPlayed, 1);
  ASSERT_FALSE(t.statistics->Sent().empty());
  EXPECT_EQ(t.statistics->Sent()[0]["event"], "game_started");
  EXPECT_EQ(t.statistics->Sent()[0]["args"]["level"], "1");
  // The same Flush comes before both looks at the file, so the only difference between them is the
  // second of play in between.
  t.preferences->Flush();
  EXPECT_FALSE(std::filesystem::exists(t.dataFolder / "prefs.json")) << "nothing is written in the first second";
  t.Seconds(1.0);
  t.preferences->Flush();
  // The raw text is compared, so the order of the keys and the lack of spaces count as much as the
  // values. Adding a profile field means changing this line.
  EXPECT_EQ(testsupport::ReadStoredProfileText(t.dataFolder).value_or(""),
            R"({"level":1,"dollars":0,"gamesPlayed":1,"activeSkin":0,"settings":{"isMusicEnabled":true,"useVibrations":true,"displayAds":true},"skins":[0],"backpackLevel":1,"maxBackpackLevel":3})");
}

TEST_F(StartupCycle, LevelWithoutOpenOrderCompletesOnceAndContinueLeadsOnAndWraps) {
  WriteGame();
  Start();
  t.Frames(2);
  ASSERT_EQ(t.scenes().activeSceneName(), "Level 1");
  ASSERT_TRUE(game::Level::singleton);
  // With no orders the level is complete within the first two frames. The panel is then open and
  // the profile already names level 2, before anyone presses Continue.
  EXPECT_TRUE(game::Level::singleton->isCompleted);
  EXPECT_TRUE(t.world->Find("Victory/Panel")->activeSelf());
  EXPECT_EQ(game::Profile::instance().level, 2);
  // Thirty more frames in the completed level would add further game_finished events if completion
  // ran again on a later frame.
  t.Frames(30);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"game_started", "game_finished"})) << "completes once";
  const auto& finished = t.statistics->Sent()[1]["args"];
  EXPECT_EQ(finished["level"], "1");
  EXPECT_EQ(finished["levelComplete"], true);
  EXPECT_EQ(finished["score"], 0.0);

  // The profile already names Level 2, so that comes first. Each level completes by itself during
  // the frames below, which gives the next round its new target, and after Level 3 the cycle is
  // back at Level 1.
  for (const char* next : {"Level 2", "Level 3", "Level 1"}) {
    // The window is read from `instance` anew in each round, because every level scene brings its
    // own. The start scene is active as soon as the call returns, with no frame in between.
    game::UIVictoryWindow::instance->Continue();
    EXPECT_EQ(t.scenes().activeSceneName(), "Intro");
    t.Frames(3);
    EXPECT_EQ(t.scenes().activeSceneName(), next);
    EXPECT_EQ(CoreCount(), 1) << "the start scene's later copies of Core remove themselves";
  }
  // One start from the first launch and one for each of the three rounds.
  EXPECT_EQ(game::Profile::instance().gamesPlayed, 4);
}

TEST_F(StartupCycle, LevelScenesReplaceTheSingleInstances) {
  WriteGame(R"([{"type": "Apple", "amount": 1}])");
  Start();
  t.Frames(2);
  // Handles are kept instead of raw pointers because a handle tests false once its target is
  // destroyed, so `first` can still be asked after the next scene has loaded.
  engine::Handle<game::Level> first = game::Level::singleton;
  engine::Handle<game::GameManager> firstManager = game::GameManager::singleton;
  ASSERT_TRUE(first && firstManager);
  ASSERT_TRUE(t.scenes().Load("Level 2"));
  EXPECT_FALSE(first) << "the old level was destroyed with its scene";
  ASSERT_TRUE(game::Level::singleton);
  EXPECT_NE(game::Level::singleton.get(), nullptr);
  // Being set is not enough: the singleton has to sit on the Game object that the world finds now,
  // which is the one from Level 2.
  EXPECT_EQ(&game::Level::singleton->object(), t.world->Find("Game"));
  EXPECT_TRUE(game::GameManager::singleton);
}

// The fallback moves the profile too: the level is reported as 1 and the next one is Level 2, so
// Level 1 is not played again.
class StartupFallback : public StartupCycle, public ::testing::WithParamInterface<int> {};

TEST_P(StartupFallback, ALevelNumberWithoutASceneFallsBackToLevelOne) {
  WriteGame();
  t.scenes();
  // Set before Start, because the start scene picks the level by this number.
  game::Profile::instance().level = GetParam();
  Start();
  t.Frames(2);
  EXPECT_EQ(t.scenes().activeSceneName(), "Level 1");
  ASSERT_FALSE(t.statistics->Sent().empty());
  EXPECT_EQ(t.statistics->Sent()[0]["args"]["level"], "1");
  EXPECT_EQ(game::Profile::instance().level, 2) << "Level 1 is complete; the next is Level 2";
  ASSERT_TRUE(game::UIVictoryWindow::instance);
  game::UIVictoryWindow::instance->Continue();
  t.Frames(3);
  EXPECT_EQ(t.scenes().activeSceneName(), "Level 2");
}

// With three levels, 4 is the first number past the end and 0 the first below the start; 9 and -1
// lie further out. Test names may hold only letters, digits and underscores, so -1 is named
// "Minus1".
INSTANTIATE_TEST_SUITE_P(StoredLevels, StartupFallback, ::testing::Values(9, 4, 0, -1),
                         [](const auto& info) { return info.param < 0 ? "Minus" + std::to_string(-info.param) : std::to_string(info.param); });

// Like money, the count of starts stops at the end of its range instead of overflowing.
TEST_F(StartupCycle, TheCountOfStartsStaysAtItsLimit) {
  WriteGame(R"([{"type": "Apple", "amount": 1}])");
  t.scenes();
  // This is the largest value of a 32-bit signed int, so one plain increment at the start of the
  // level would overflow.
  game::Profile::instance().gamesPlayed = 2147483647;
  Start();
  t.Frames(2);
  ASSERT_EQ(t.scenes().activeSceneName(), "Level 1");
  EXPECT_EQ(game::Profile::instance().gamesPlayed, 2147483647);
  // Saving and restarting shows that the limit also survives being written and read back.
  game::Profile::instance().Save();
  t.Restart();
  EXPECT_EQ(game::Profile::instance().gamesPlayed, 2147483647);
}

TEST_F(StartupCycle, ABrokenLevelIsNotLoadedAndNoLevelStarts) {
  WriteGame(R"([{"type": "Apple", "amount": 1}])");
  // Written after WriteGame, so it replaces only Level 1. No component type is called "Levle",
  // which makes the scene impossible to build.
  t.WriteAsset("scenes/Level 1.json", R"({"objects": [{"name": "Game", "components": [{"type": "Levle"}]}]})");
  testsupport::WriteStoredProfile(t.dataFolder, {{"level", 1}, {"dollars", 7}});
  std::string failure;
  t.scenes().SetErrorHandler([&](const std::string& error) { failure = error; });
  Start();
  t.Seconds(2.0);
  // The message has to name both the file and the unknown type, so that an author can find the
  // mistake.
  EXPECT_NE(failure.find("Level 1.json"), std::string::npos) << failure;
  EXPECT_NE(failure.find("Levle"), std::string::npos) << failure;
  EXPECT_EQ(t.scenes().activeSceneName(), "Intro");
  EXPECT_EQ(game::Profile::instance().gamesPlayed, 0);
}

// A level scene that the build lists but does not ship, met in the cycle: reported, and play goes
// on at Level 1 with the profile moved there, so no later start meets it first.
TEST_F(StartupCycle, AMissingLevelSceneIsReportedAndLevelOnePlaysInstead) {
  WriteGame(R"([{"type": "Apple", "amount": 1}])");
  std::filesystem::remove(t.assetsFolder / "scenes" / "Level 2.json");
  std::string failure;
  t.scenes().SetErrorHandler([&](const std::string& error) { failure = error; });
  Start();
  t.Frames(3);
  ASSERT_EQ(t.scenes().activeSceneName(), "Level 1");
  // The open order would keep Level 1 running, so it is completed by hand. That moves the profile
  // to level 2, whose scene file is gone.
  game::Level::singleton->Complete();
  ASSERT_EQ(game::Profile::instance().level, 2);
  game::UIVictoryWindow::instance->Continue();
  t.Frames(4);
  EXPECT_NE(failure.find("Level 2.json"), std::string::npos) << failure;
  EXPECT_NE(failure.find("not found"), std::string::npos) << failure;
  EXPECT_EQ(t.scenes().activeSceneName(), "Level 1");
  // The two starts are both of Level 1; the attempt at Level 2 adds none.
  EXPECT_EQ(game::Profile::instance().gamesPlayed, 2) << "Level 1 started again";
  EXPECT_EQ(game::Profile::instance().level, 1) << "the profile names the level in play";
  bool warned = false;
  // Any one matching warning is enough, wherever it stands among the others.
  for (const std::string& warning : t.warnings) warned = warned || warning.find("playing Level 1") != std::string::npos;
  EXPECT_TRUE(warned);
}

}  // namespace
