// A level resumes after a quit where it was left: the paid lines come back from their own key,
// and a record that does not fit the level is set aside with one warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "GameTestWorld.hpp"
#include "SceneJson.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/LevelProgress.hpp"

namespace {

using game::EFruitType;
using testing_support::GameTestWorld;

// The records are stored under this key, and a warning about one is expected to name it.
constexpr const char* kKey = game::LevelProgress::PrefsKey;

engine::Json LevelScene(const engine::Json& orders) {
  engine::Json scene = engine::Json::parse(R"({"objects": [
    {"name": "Game", "components": [{"type": "Level", "bottleCosts": []}]}]})");
  testing_support::ComponentOf(testing_support::ObjectAt(scene, "Game"), "Level")["bottleCosts"] = orders;
  return scene;
}

constexpr const char* kLevel3Orders = R"([{"type": "Apple", "amount": 7}, {"type": "Orange", "amount": 7}])";

class LevelProgressRun : public ::testing::Test {
 protected:
  // The three levels share the same orders, so a record kept for level 2 differs from one for
  // level 3 by its level number alone.
  void SetUp() override {
    t.WriteBuildList({"Intro", "Level 1", "Level 2", "Level 3"});
    const engine::Json level = LevelScene(engine::Json::parse(kLevel3Orders));
    for (int i = 1; i <= 3; ++i) t.WriteScene("Level " + std::to_string(i), level);
  }
  // Starts a level as a run does: the profile names it, its scene loads.
  game::Level& Play(int number) {
    t.scenes();
    game::Profile::instance().level = number;
    EXPECT_TRUE(t.scenes().Load("Level " + std::to_string(number)));
    // The level belongs to the scene just loaded, so take it anew after a restart instead of
    // keeping this reference.
    return *game::Level::singleton;
  }
  // Gives what is still owed on each line, in the order of the level's lines. A fresh level reads
  // 7, 7.
  std::vector<int> Amounts() {
    std::vector<int> amounts;
    for (const auto& line : game::Level::singleton->bottleCosts) amounts.push_back(line->amount);
    return amounts;
  }
  // The periodic save, then a new run reading the file again.
  void SaveAndRestart() {
    // Nothing here saves the paid lines by name: saving the profile has to write them as well, so
    // that money and orders on disk belong to the same moment.
    game::Profile::instance().Save();
    t.Restart();
  }
  // Puts the text straight into the preferences, past the code that would write a proper record,
  // and restarts so that the next run reads it from disk.
  void StoreRecord(const std::string& text) {
    t.scenes();
    t.preferences->SetString(kKey, text);
    t.preferences->Save();
    t.Restart();
  }

  GameTestWorld t{"level-progress"};
};

TEST_F(LevelProgressRun, PaidLinesAndTheirMoneySurviveAQuitAndTheLevelPlaysOnFromThere) {
  game::Level& level = Play(3);
  for (int i = 0; i < 4; ++i) level.RemoveBottleCost(EFruitType::Apple);
  // Paying a line adds no money by itself, so the 8 is added by hand. If resuming paid for the
  // four apples again, the sum below would differ.
  game::Profile::instance().AddDollars(8);
  SaveAndRestart();

  Play(3);
  EXPECT_EQ(Amounts(), (std::vector<int>{3, 7})) << "the four apples are not asked for again";
  EXPECT_EQ(game::Profile::instance().dollars, 8) << "their money is kept once";
  // The text after the check is evaluated only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(t.warnings.empty()) << t.warnings.front();

  // A second round on a resumed level. Paid counts must still be measured from the original 7 and
  // 7; a record made from the lowered 3 and 7 would no longer fit the level's orders.
  game::Level::singleton->RemoveBottleCost(EFruitType::Orange);
  SaveAndRestart();
  Play(3);
  EXPECT_EQ(Amounts(), (std::vector<int>{3, 6})) << "the resumed level keeps counting";
}

TEST_F(LevelProgressRun, CompletingTheLevelDropsItsRecordInTheSaveThatMovesTheProfileOn) {
  game::Level& level = Play(3);
  for (int i = 0; i < 7; ++i) level.RemoveBottleCost(EFruitType::Apple);
  for (int i = 0; i < 7; ++i) level.RemoveBottleCost(EFruitType::Orange);
  // Completion is noticed in a frame, not in the call that pays the last bottle.
  t.Frames(1);
  ASSERT_TRUE(level.isCompleted);
  // This late payment must not bring the record back, which the missing key after the restart
  // confirms.
  level.RemoveBottleCost(EFruitType::Orange);  // a bottle thrown before the end lands after it
  SaveAndRestart();

  EXPECT_FALSE(t.preferences->HasKey(kKey));
  EXPECT_EQ(game::Profile::instance().level, 1) << "level 3 is the last";
  Play(game::Profile::instance().level);
  EXPECT_EQ(Amounts(), (std::vector<int>{7, 7})) << "the next level starts fresh";
  EXPECT_TRUE(t.warnings.empty()) << t.warnings.front();
}

// The name becomes part of the test's name and the text is stored as it stands.
struct BadRecord {
  const char* name;
  const char* stored;
};
// GoogleTest finds this through the type's namespace and then prints the stored text instead of
// the raw bytes of the struct.
void PrintTo(const BadRecord& record, std::ostream* out) { *out << record.stored; }

class LevelProgressSetAside : public LevelProgressRun, public ::testing::WithParamInterface<BadRecord> {
 protected:
  std::vector<std::filesystem::path> CopiesAside() {
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(t.dataFolder)) {
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // file name begins with the prefix.
      if (entry.path().filename().string().rfind("prefs.json.corrupt", 0) == 0) copies.push_back(entry.path());
    }
    return copies;
  }
};

TEST_P(LevelProgressSetAside, ARecordThatDoesNotFitTheLevelIsSetAsideOnceAndTheLevelStartsFresh) {
  StoreRecord(GetParam().stored);
  Play(3);
  EXPECT_EQ(Amounts(), (std::vector<int>{7, 7}));
  ASSERT_EQ(t.warnings.size(), 1u);
  EXPECT_NE(t.warnings[0].find(kKey), std::string::npos) << t.warnings[0];
  const auto copies = CopiesAside();
  ASSERT_EQ(copies.size(), 1u);
  std::ifstream copy(copies[0]);
  const std::string bytes((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
  // The copy is a whole preferences file, so the record is read out of it as a text value and
  // compared unparsed. This works for the damaged JSON too.
  EXPECT_EQ(engine::Json::parse(bytes).at(kKey), GetParam().stored) << "the text is kept as it was";

  // The second half starts from no warnings, so one that comes back in the next run is seen.
  t.warnings.clear();
  SaveAndRestart();
  EXPECT_FALSE(t.preferences->HasKey(kKey)) << "the next save does not carry it on";
  Play(3);
  EXPECT_TRUE(t.warnings.empty()) << "one warning, not one per run";
}

// Most records are sound but for one thing, such as 8 paid of 7 ordered, or one paid count for two
// lines. The names must be unique and made of letters and digits, as GoogleTest builds test names
// from them.
INSTANTIATE_TEST_SUITE_P(
    Records, LevelProgressSetAside,
    ::testing::Values(
        BadRecord{"AnotherLevel", R"({"level":2,"orders":[{"type":3,"amount":7},{"type":1,"amount":7}],"paid":[4,0]})"},
        BadRecord{"ChangedOrders", R"({"level":3,"orders":[{"type":3,"amount":5},{"type":1,"amount":7}],"paid":[4,0]})"},
        BadRecord{"FewerLines", R"({"level":3,"orders":[{"type":3,"amount":7}],"paid":[4]})"},
        BadRecord{"MorePaidThanOrdered", R"({"level":3,"orders":[{"type":3,"amount":7},{"type":1,"amount":7}],"paid":[8,0]})"},
        BadRecord{"PaidListTooShort", R"({"level":3,"orders":[{"type":3,"amount":7},{"type":1,"amount":7}],"paid":[4]})"},
        BadRecord{"DamagedJson", R"({"level":3,"orders":[{"type":3,"amo)"},
        BadRecord{"NotAnObject", "null"},
        BadRecord{"PaidNotNumbers", R"({"level":3,"orders":[{"type":3,"amount":7},{"type":1,"amount":7}],"paid":["4",0]})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
