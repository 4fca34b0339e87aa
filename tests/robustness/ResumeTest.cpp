// Bottles delivered before a quit stay delivered: the bot delivers some of Level 3 and quits, a
// second run is ended by a signal after it has saved, and the next start shows the board as it
// was left with the money kept once; playing on, the level pays only for what was still owed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include "GameProcess.hpp"
#include "TempFolder.hpp"

namespace {

using namespace robustness;
using nlohmann::json;

constexpr const char* kProgressKey = "JuiceYard_LevelProgress";
// Level 3 orders 7 apples and 7 oranges; every bottle on the truck throws a 2-dollar bill.
constexpr int kLevelBottles = 14;
constexpr int kDollarsPerBottle = 2;

json ReadJson(const fs::path& file) { return json::parse(ReadBytes(file).value_or("{}"), nullptr, false); }

json Stored(const json& prefs, const char* key) {
  return prefs.contains(key) ? json::parse(prefs[key].get<std::string>(), nullptr, false) : json();
}

// The profile stored in the data folder, or null while there is none.
json ProfileIn(const fs::path& data) { return testsupport::ReadStoredProfile(data).value_or(nlohmann::ordered_json()); }

// The amounts the level's order lines hold in a scene dump.
std::vector<int> BoardInDump(const fs::path& dump) {
  std::vector<int> amounts;
  const json scene = ReadJson(dump);
  for (const json& object : scene["objects"]) {
    if (!object["components"].contains("Level")) continue;
    for (const json& line : object["components"]["Level"]["bottleCosts"]) amounts.push_back(line["amount"].get<int>());
  }
  return amounts;
}

class ResumeTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    testsupport::WriteStoredProfile(data, {{"level", 3},         {"dollars", 0},
                                           {"gamesPlayed", 0},   {"activeSkin", 0},
                                           {"settings", {{"isMusicEnabled", true}, {"useVibrations", true}, {"displayAds", true}}},
                                           {"skins", {0}},       {"backpackLevel", 1},
                                           {"maxBackpackLevel", 3}});
  }

  // Starts the game headless on this data folder; both its streams go to the log.
  std::unique_ptr<GameProcess> Start(const std::vector<std::string>& options) {
    std::vector<std::string> all = HeadlessOptions(data);
    all.insert(all.end(), options.begin(), options.end());
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    auto game = std::make_unique<GameProcess>(all, out);
    ::close(out);
    return game;
  }
  Ended Run(const std::vector<std::string>& options) { return Start(options)->Wait(); }
  std::string Output() { return ReadBytes(log).value_or(""); }

  testsupport::TempFolder folder{"resume"};
  fs::path data = folder.path / "data";
  fs::path prefs = data / "prefs.json";
  fs::path log = folder.path / "run.log";
};

TEST_P(ResumeTest, DeliveriesSurviveAQuitAndASignalAndArePaidOnce) {
  // Deliver part of the level and quit.
  ASSERT_EQ(Run({"--autoplay", "--seed", "7", "--seconds", "25"}).exitCode, 0) << Output();
  const json record = Stored(ReadJson(prefs), kProgressKey);
  ASSERT_TRUE(record.is_object()) << "nothing delivered in 25 s?\n" << Output();
  std::vector<int> owed{7, 7};
  int delivered = 0;
  for (std::size_t i = 0; i < owed.size(); ++i) {
    owed[i] -= record["paid"][i].get<int>();
    delivered += record["paid"][i].get<int>();
  }
  ASSERT_GT(delivered, 0);
  const int dollars = ProfileIn(data)["dollars"].get<int>();

  // A run that stands idle, ended by the signal once it has saved.
  {
    const std::unique_ptr<GameProcess> idle = Start({"--seconds", "100000"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ProfileIn(data).value("gamesPlayed", 0) < 2 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(idle->id(), GetParam());
    idle->Wait();
  }
  EXPECT_EQ(Stored(ReadJson(prefs), kProgressKey), record) << "the saves of the run that resumed keep the record";

  // The next start shows the board as it was left, with the money once.
  const fs::path dump = folder.path / "dump.json";
  ASSERT_EQ(Run({"--frames", "2", "--dump-scene", dump.string()}).exitCode, 0) << Output();
  EXPECT_EQ(BoardInDump(dump), owed) << Output();
  EXPECT_EQ(ReadJson(dump)["profile"]["dollars"].get<int>(), dollars);
  EXPECT_EQ(Output().find("warning:"), std::string::npos) << Output();

  // Played to its end, the level pays for the bottles still owed, not for the whole order again.
  ASSERT_EQ(Run({"--autoplay", "--autoplay-levels", "1", "--seed", "7", "--seconds", "3000"}).exitCode, 0) << Output();
  ASSERT_NE(Output().find("Level 3 complete in"), std::string::npos) << Output();
  const json after = ReadJson(prefs);
  EXPECT_FALSE(after.contains(kProgressKey)) << "the completed level leaves no record";
  const json profile = ProfileIn(data);
  EXPECT_EQ(profile["level"].get<int>(), 4);
  EXPECT_LT(profile["dollars"].get<int>() - dollars, kLevelBottles * kDollarsPerBottle)
      << "the level was paid in full a second time\n" << Output();
}

INSTANTIATE_TEST_SUITE_P(Signals, ResumeTest, ::testing::Values(SIGKILL, SIGTERM),
                         [](const auto& info) { return info.param == SIGKILL ? "Kill" : "Term"; });

}  // namespace
