// The bot plays the shipped levels from a fresh profile, headless, as `juiceyard --autoplay`:
// it finishes Levels 1 to 3, every level's truck drives off, the money is 2 dollars for every
// bottle thrown at the truck, and the same seed plays the same game. Following the guide alone
// (`--autoplay guide`) it finishes them too.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StoredProfile.hpp"

namespace {

namespace fs = std::filesystem;

struct PlayedRun {
  int exitCode = -1;
  std::string output;
  // The bot's own lines (progress, upgrades, results), in order.
  std::vector<std::string> botLines;
  std::vector<int> levels;
  std::vector<int> bottlesThrown;
  std::vector<bool> truckDroveOff;
  int upgradesPaid = 0;
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

PlayedRun Play(const fs::path& data, const fs::path& dump, int seed, const std::string& mode = "") {
  const std::string command = std::string(JY_GAME_BINARY) + " --headless --autoplay " + mode + " --autoplay-levels 3 --seconds 4000" +
                              " --seed " + std::to_string(seed) + " --data-dir '" + data.string() + "' --assets '" +
                              JY_ASSETS_DIR + "' --dump-scene '" + dump.string() + "' 2>&1";
  PlayedRun run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

  const std::regex result(R"(Level (\d+) complete in \d+ s \S+ bottles thrown (\d+) \S+ \$\d+ \S+ truck (drove off|stayed))");
  const std::regex upgrade(R"(bought backpack level \d+ for \$(\d+))");
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("juiceyard: Level ") == 0 || line.find("juiceyard: bought ") == 0) run.botLines.push_back(line);
    std::smatch match;
    if (std::regex_search(line, match, result)) {
      run.levels.push_back(std::stoi(match[1]));
      run.bottlesThrown.push_back(std::stoi(match[2]));
      run.truckDroveOff.push_back(match[3] == "drove off");
    } else if (std::regex_search(line, match, upgrade)) {
      run.upgradesPaid += std::stoi(match[1]);
    }
  }
  return run;
}

class AutoplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("juiceyard-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(AutoplayRun, TheBotPlaysLevelsOneToThreeTheSameWayEveryTime) {
  const PlayedRun first = Play(root / "first", root / "first.json", 11);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_EQ(first.levels, (std::vector<int>{1, 2, 3})) << first.output;
  for (std::size_t i = 0; i < first.levels.size(); ++i) {
    EXPECT_TRUE(first.truckDroveOff[i]) << "level " << first.levels[i] << "\n" << first.output;
    EXPECT_GT(first.bottlesThrown[i], 0) << "level " << first.levels[i];
  }

  // The stored profile names the next level, and holds 2 dollars for every bottle thrown.
  const auto profile = testsupport::ReadStoredProfile(root / "first");
  ASSERT_TRUE(profile) << first.output;
  EXPECT_EQ((*profile)["level"], 4);
  int thrown = 0;
  for (int bottles : first.bottlesThrown) thrown += bottles;
  EXPECT_EQ((*profile)["dollars"].get<int>(), 2 * thrown - first.upgradesPaid) << first.output;

  // The last level's scene at exit: complete, its truck on the way out.
  const auto dump = nlohmann::json::parse(ReadFile(root / "first.json"), nullptr, false);
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["scene"], "Level 3");
  EXPECT_EQ(dump["profile"]["level"], 4);
  bool sawLevel = false;
  for (const auto& object : dump["objects"]) {
    if (!object["components"].contains("Level")) continue;
    sawLevel = true;
    EXPECT_EQ(object["components"]["Level"]["isCompleted"], true);
  }
  EXPECT_TRUE(sawLevel);

  // The same seed plays the same game, line for line.
  const PlayedRun second = Play(root / "second", root / "second.json", 11);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.botLines, first.botLines);
  EXPECT_EQ(ReadFile(root / "second" / "prefs.json"), ReadFile(root / "first" / "prefs.json"));
}

// The guide alone is enough to finish a level: a bot that takes every step from it gets through.
TEST_F(AutoplayRun, FollowingNothingButTheGuideFinishesLevelsOneToThree) {
  const PlayedRun run = Play(root / "guided", root / "guided.json", 11, "guide");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.levels, (std::vector<int>{1, 2, 3})) << run.output;
  for (std::size_t i = 0; i < run.levels.size(); ++i) EXPECT_GT(run.bottlesThrown[i], 0) << "level " << run.levels[i];

  // The dump shows what the guide says at the end: the level is done.
  const auto dump = nlohmann::json::parse(ReadFile(root / "guided.json"), nullptr, false);
  ASSERT_TRUE(dump.is_object());
  bool sawGuide = false;
  for (const auto& object : dump["objects"]) {
    if (!object["components"].contains("Guide")) continue;
    sawGuide = true;
    EXPECT_EQ(object["components"]["Guide"]["stepKind"], "Continue");
    EXPECT_TRUE(object["components"]["Guide"].contains("text"));
  }
  EXPECT_TRUE(sawGuide);
}

}  // namespace
