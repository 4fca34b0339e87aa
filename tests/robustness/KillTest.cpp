// The game is killed with SIGKILL at random moments while the bot plays and the profile is saved
// every game second (hundreds of times a wall second headless). After every kill prefs.json is a
// whole document, the old one or a new one, never cut short, empty or gone; the profile never
// goes back; and the next start plays on from it. JY_KILL_RUNS sets how many kills (300 by
// default; 1000 or more for a long run). The kill moments come from a fixed seed; where a kill
// lands in the game differs from run to run, and every landing must pass.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include "GameProcess.hpp"
#include "TempFolder.hpp"

namespace {

using namespace robustness;

struct Tally {
  int kills = 0;
  int endedFirst = 0;
  int leftOld = 0;
  int leftNew = 0;
  int duringWrite = 0;
  int wholeLevels = 0;
};

std::string Tail(const std::optional<std::string>& text) {
  if (!text) return "(no output)";
  return text->size() > 3000 ? "..." + text->substr(text->size() - 3000) : *text;
}

// The level the output says the run started, if it got that far.
std::optional<int> FirstLevelStarted(const std::string& output) {
  const std::string marker = "juiceyard: level ";
  for (std::size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at + 1)) {
    const std::size_t number = at + marker.size();
    const std::size_t end = output.find(' ', number);
    if (end != std::string::npos && output.compare(end, 9, " started\n") == 0) {
      return std::stoi(output.substr(number, end - number));
    }
  }
  return std::nullopt;
}

class KillTest : public ::testing::Test {
 protected:
  // Runs the game with the options, killing it after delay unless it has ended by then.
  Ended Run(const std::vector<std::string>& options, std::optional<std::chrono::microseconds> killAfter) {
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    GameProcess game(options, out);
    ::close(out);
    if (killAfter) {
      std::this_thread::sleep_for(*killAfter);
      game.Kill();
    }
    return game.Wait();
  }

  // What every start must show: no warning, no file set aside, and the stored level played.
  void ExpectStartReadTheProfile(const std::string& where) {
    const std::string output = ReadBytes(log).value_or("");
    EXPECT_EQ(output.find("warning:"), std::string::npos) << where << "\n" << Tail(output);
    EXPECT_EQ(output.find("error:"), std::string::npos) << where << "\n" << Tail(output);
    if (const std::optional<int> started = FirstLevelStarted(output)) {
      EXPECT_EQ(*started, storedLevel) << where << "\n" << Tail(output);
    }
    EXPECT_TRUE(FilesStartingWith(data, "prefs.json.corrupt").empty()) << where;
  }

  // prefs.json after a run: whole, and the profile not gone back; remembered for the next run.
  void ExpectWholeProfile(const std::string& where) {
    const std::optional<std::string> after = ReadBytes(prefs);
    if (!after) {
      ASSERT_FALSE(stored) << where << ": prefs.json is gone\n" << Tail(ReadBytes(log));
      return;
    }
    std::string why;
    const std::optional<nlohmann::json> profile = StoredProfile(*after, &why);
    ASSERT_TRUE(profile) << where << ": " << why << "\nprefs.json:\n" << *after << "\n" << Tail(ReadBytes(log));
    const int games = (*profile)["gamesPlayed"].get<int>();
    ASSERT_GE(games, storedGames) << where << ": the profile went back\n" << *after;
    (stored && *stored == *after ? tally.leftOld : tally.leftNew) += 1;
    stored = after;
    storedLevel = (*profile)["level"].get<int>();
    storedGames = games;
  }

  // The bot plays the stored level to its end; returns how long that took.
  std::chrono::steady_clock::duration PlayWholeLevel(const std::string& where) {
    std::vector<std::string> options = HeadlessOptions(data);
    options.insert(options.end(), {"--autoplay", "--autoplay-levels", "1", "--seconds", "3000", "--seed", "7"});
    const auto start = std::chrono::steady_clock::now();
    const Ended played = Run(options, std::nullopt);
    const auto took = std::chrono::steady_clock::now() - start;
    ++tally.wholeLevels;
    const std::string output = ReadBytes(log).value_or("");
    EXPECT_EQ(played.exitCode, 0) << where << "\n" << Tail(output);
    ExpectStartReadTheProfile(where);
    EXPECT_NE(output.find("juiceyard: Level " + std::to_string(storedLevel) + " complete in"), std::string::npos)
        << where << "\n" << Tail(output);
    const int gamesBefore = storedGames;
    ExpectWholeProfile(where);
    EXPECT_EQ(storedGames, gamesBefore + 1) << where << ": the level was not counted";
    return took;
  }

  testsupport::TempFolder folder{"kill"};
  fs::path data = folder.path / "data";
  fs::path prefs = data / "prefs.json";
  fs::path log = folder.path / "run.log";
  // The profile as the last run left it.
  std::optional<std::string> stored;
  int storedLevel = 1;
  int storedGames = 0;
  Tally tally;
};

TEST_F(KillTest, EveryKillLeavesTheWholeOldOrNewProfileAndTheNextStartPlaysOn) {
  const int kills = CountFromEnvironment("JY_KILL_RUNS", 300);
  // A first level from a new profile, so there is a file to lose from the first kill on; the
  // kills land within twice its length (the start, scene loads, a level or two of play).
  const auto levelTook = PlayWholeLevel("the first level");
  ASSERT_FALSE(HasFailure());
  const auto window = std::max<std::chrono::microseconds>(
      std::chrono::milliseconds(50), std::chrono::duration_cast<std::chrono::microseconds>(2 * levelTook));
  std::mt19937 random(20261224);
  std::uniform_int_distribution<std::int64_t> delayMicroseconds(0, window.count());
  std::uniform_int_distribution<int> shortRunSeconds(1, 90);

  std::optional<std::string> lastTemp;
  for (int run = 0; tally.kills < kills; ++run) {
    const std::string where = "run " + std::to_string(run) + " (kill " + std::to_string(tally.kills + 1) + ")";
    std::vector<std::string> options = HeadlessOptions(data);
    options.insert(options.end(), {"--autoplay", "--seed", std::to_string(run)});
    // Every other run is short, so some kills land in the save at exit rather than in play.
    const bool shortRun = run % 2 == 1;
    options.insert(options.end(), {"--seconds", shortRun ? std::to_string(shortRunSeconds(random)) : "100000"});
    const Ended ended = Run(options, std::chrono::microseconds(delayMicroseconds(random)));
    if (ended.killed) {
      ++tally.kills;
    } else {
      ++tally.endedFirst;
      ASSERT_EQ(ended.exitCode, 0) << where << "\n" << Tail(ReadBytes(log));
    }
    ExpectStartReadTheProfile(where);
    ExpectWholeProfile(where);
    // A temporary file new since the last run: this kill cut a save short.
    std::optional<std::string> temp = ReadBytes(data / "prefs.json.tmp");
    if (temp && temp != lastTemp) ++tally.duringWrite;
    lastTemp = std::move(temp);
    if (HasFailure()) break;

    // Now and then a whole level to its end from where the kills left the profile.
    if (ended.killed && tally.kills % 50 == 0) PlayWholeLevel(where + ", then a whole level");
    if (HasFailure()) break;
  }
  std::printf("kills %d (runs that ended before their kill %d): old profile left %d, new profile left %d, "
              "kills that cut a save short %d; whole levels played %d; kills within %lld ms of the start; "
              "profile at level %d after %d level starts\n",
              tally.kills, tally.endedFirst, tally.leftOld, tally.leftNew, tally.duringWrite, tally.wholeLevels,
              static_cast<long long>(window.count() / 1000), storedLevel, storedGames);
}

}  // namespace
