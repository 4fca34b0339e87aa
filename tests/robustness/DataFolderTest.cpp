// The data folder as an unlucky or a hostile player leaves it: a FIFO under one of the game's
// names, the folder removed while the game runs. The game neither blocks nor loses the profile,
// and SIGTERM ends it with its exit save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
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
using std::chrono::seconds;

constexpr auto kPatience = seconds(20);

class DataFolderRun {
 public:
  explicit DataFolderRun(const char* label) : folder(label) { fs::create_directories(data); }

  void Start() {
    std::vector<std::string> options = HeadlessOptions(data);
    options.insert(options.end(), {"--seconds", "100000"});
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    game = std::make_unique<GameProcess>(options, out);
    ::close(out);
  }

  // The stored profile once it satisfies `ready`, or null when it does not within the patience.
  json AwaitProfile(const std::function<bool(const json&)>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      // Reading the FIFO before the game has set it aside would block the test itself.
      std::error_code code;
      if (!fs::is_regular_file(fs::symlink_status(data / "prefs.json", code))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      std::string why;
      if (auto profile = StoredProfile(ReadBytes(data / "prefs.json").value_or(""), &why); profile && ready(*profile)) {
        return *profile;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return json();
  }

  // Sends SIGTERM; the exit code, or -1 (after killing it) when the game did not end.
  int Terminate() {
    ::kill(game->id(), SIGTERM);
    if (const std::optional<Ended> ended = game->WaitAtMost(kPatience)) return ended->exitCode;
    game->Kill();
    game->Wait();
    return -1;
  }

  std::string Output() const { return ReadBytes(log).value_or(""); }

  testsupport::TempFolder folder;
  fs::path data = folder.path / "data";
  fs::path log = folder.path / "run.log";
  std::unique_ptr<GameProcess> game;
};

class FifoInTheDataFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(FifoInTheDataFolder, NeitherBlocksTheGameNorKeepsSigtermFromItsExitSave) {
  DataFolderRun run("fifo");
  const fs::path fifo = run.data / GetParam();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  run.Start();

  const json saved = run.AwaitProfile([](const json& profile) { return profile["gamesPlayed"] == 1; });
  EXPECT_FALSE(saved.is_null()) << "no periodic save\n" << run.Output();
  EXPECT_EQ(run.Terminate(), 0) << "SIGTERM did not end the game\n" << run.Output();
  EXPECT_NE(run.Output().find("stopped; profile saved"), std::string::npos) << run.Output();
}

INSTANTIATE_TEST_SUITE_P(Names, FifoInTheDataFolder, ::testing::Values("prefs.json", "prefs.json.tmp", "events.jsonl"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) c = c == '.' ? '_' : c;
                           return name;
                         });

TEST(DataFolderRemoved, ThePeriodicSaveMakesItAgainWithTheProfile) {
  DataFolderRun run("removed");
  testsupport::WriteStoredProfile(run.data, {{"level", 3}, {"dollars", 1180}});
  run.Start();
  ASSERT_FALSE(run.AwaitProfile([](const json& profile) { return profile["gamesPlayed"] == 1; }).is_null())
      << run.Output();

  std::error_code ignored;  // the game may make the folder again while it is being removed
  fs::remove_all(run.data, ignored);
  const json again = run.AwaitProfile([](const json&) { return true; });
  EXPECT_FALSE(again.is_null()) << "the folder was not made again\n" << run.Output();

  EXPECT_EQ(run.Terminate(), 0) << run.Output();
  const json profile = run.AwaitProfile([](const json&) { return true; });
  ASSERT_FALSE(profile.is_null()) << run.Output();
  EXPECT_EQ(profile["dollars"], 1180);
  EXPECT_EQ(profile["level"], 3);
  EXPECT_NE(run.Output().find("stopped; profile saved"), std::string::npos) << run.Output();
  EXPECT_EQ(run.Output().find("warning:"), std::string::npos) << run.Output();
}

}  // namespace
