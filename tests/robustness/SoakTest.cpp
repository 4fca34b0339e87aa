// The bot plays many levels in a row from a new profile: every level ends complete, in the order
// of the build's level cycle (back to Level 1 after the last), and the run ends cleanly. Under the
// sanitizer build any report ends the run, so the test fails on it. JY_SOAK_LEVELS sets how many
// levels (8 by default: once round the cycle and on; 30 or 100 for a long run). The memory the
// game holds after each level is printed as a figure to read, not a bound.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>

#include "GameProcess.hpp"
#include "TempFolder.hpp"

namespace {

using namespace robustness;

struct Memory {
  long peakKilobytes = 0;
  long residentKilobytes = 0;
};

// VmHWM and VmRSS of a running process.
Memory MemoryOf(pid_t pid) {
  Memory memory;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) memory.peakKilobytes = std::stol(line.substr(6));
    if (line.rfind("VmRSS:", 0) == 0) memory.residentKilobytes = std::stol(line.substr(6));
  }
  return memory;
}

// How many "Level N" scenes the shipped build lists.
int LevelsInBuild() {
  const auto build = nlohmann::json::parse(ReadBytes(fs::path(JY_ASSETS_DIR) / "scenes" / "build.json").value_or(""),
                                           nullptr, false);
  int levels = 0;
  if (build.is_object() && build["scenes"].is_array()) {
    for (const auto& scene : build["scenes"]) levels += scene.is_string() && scene.get<std::string>().rfind("Level ", 0) == 0;
  }
  return levels;
}

TEST(SoakTest, TheBotPlaysLevelAfterLevelRoundTheCycle) {
  const int levels = CountFromEnvironment("JY_SOAK_LEVELS", 8);
  const int cycle = LevelsInBuild();
  ASSERT_GT(cycle, 0);
  testsupport::TempFolder folder("soak");
  std::vector<std::string> options = HeadlessOptions(folder.path / "data");
  options.insert(options.end(), {"--autoplay", "--autoplay-levels", std::to_string(levels), "--seconds",
                                 std::to_string(levels * 1000), "--seed", "2026"});
  int pipeFds[2];
  ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
  GameProcess game(options, pipeFds[1]);
  ::close(pipeFds[1]);
  ASSERT_TRUE(game.started());

  // Read while it plays, so memory is sampled as each level ends.
  const std::regex complete(R"(^juiceyard: Level (\d+) complete in (\d+) s)");
  std::vector<int> played;
  std::vector<Memory> afterLevel;
  std::string output;
  FILE* stream = ::fdopen(pipeFds[0], "r");
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, stream)) {
    const std::string line = buffer;
    output += line;
    std::smatch match;
    if (std::regex_search(line, match, complete)) {
      afterLevel.push_back(MemoryOf(game.id()));
      played.push_back(std::stoi(match[1]));
    }
  }
  std::fclose(stream);
  const Ended ended = game.Wait();
  const std::string tail = output.size() > 4000 ? output.substr(output.size() - 4000) : output;
  ASSERT_EQ(ended.exitCode, 0) << tail;
  EXPECT_NE(output.find("finished; profile saved"), std::string::npos) << tail;
  EXPECT_EQ(output.find("runtime error"), std::string::npos) << tail;
  EXPECT_EQ(output.find("warning:"), std::string::npos) << tail;

  std::vector<int> expected;
  for (int level = 0; level < levels; ++level) expected.push_back(level % cycle + 1);
  EXPECT_EQ(played, expected) << tail;

  std::printf("levels played %zu; peak resident memory in KB after level", played.size());
  for (std::size_t i = 0; i < afterLevel.size(); ++i) {
    if (i < 10 || (i + 1) % 10 == 0 || i + 1 == afterLevel.size()) {
      std::printf(" %zu: %ld (now %ld)%s", i + 1, afterLevel[i].peakKilobytes, afterLevel[i].residentKilobytes,
                  i + 1 == afterLevel.size() ? "" : ",");
    }
  }
  std::printf("; at exit %ld\n", ended.peakKilobytes);
}

}  // namespace
