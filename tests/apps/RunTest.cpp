// The juiceyard executable as a player or CI runs it: exit codes, the stored profile, the dump.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "StoredProfile.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the game binary as a child process and judges it from outside, by its exit code, its
// console text and the files it leaves in a folder made for each test. RunGame turns an option
// string into a shell command and hands back a Result, and Common supplies the options for a
// headless run on the shipped assets. The data folder outlives each run inside a test, so a test
// that looks at the next start keeps it, while one that compares two dumps clears it in between.
// WalkScript adds scripted keys on the same fixture. The text below is compared whole, so a
// changed default or key order shows up here.
constexpr const char* kNewProfileAfterOneStart =
    R"({"level":1,"dollars":0,"gamesPlayed":1,"activeSkin":0,"settings":{"isMusicEnabled":true,"useVibrations":true,"displayAds":true},"skins":[0],"backpackLevel":1,"maxBackpackLevel":3})";

// An exitCode of -1 means the child did not end by a normal exit; it cannot be mistaken for a real
// code, as those run from 0 to 255.
struct Result {
  int exitCode = -1;
  std::string output;
};

// Keeps a path with spaces as one shell word, such as the dump named "a 3x phone.json". The text
// must not hold a single quote, since that would end the quoting early.
std::string Quote(const std::string& text) { return "'" + text + "'"; }

// Blocks until the game has ended: the read loop drains the pipe to its end and pclose then waits
// for the child. Standard error is merged into the same text, so tests find a message whichever
// stream it went to.
Result RunGame(const std::string& arguments) {
  const std::string command = std::string(JY_GAME_BINARY) + " " + arguments + " 2>&1";
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  // A line longer than 4095 characters arrives in several pieces, which the appending loop joins
  // again.
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
  // pclose gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512, and
  // WEXITSTATUS takes the 2 back out.
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A missing file gives an empty string instead of an error; the termination test relies on that
// while it polls for a log that is not there yet.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A profile that is absent becomes empty text, so a test fails on a readable comparison instead of
// an exception from an empty optional.
std::string StoredProfile(const fs::path& dataDir) { return testsupport::ReadStoredProfileText(dataDir).value_or(""); }

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders.
    root = fs::temp_directory_path() / ("juiceyard-run-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a killed earlier run may have left a folder of the same name.
    fs::remove_all(root);
    fs::create_directories(root);
    // Only named here, not created, so a first run starts without a data folder; tests that write
    // a file straight into it create it first.
    data = root / "data";
  }
  void TearDown() override { fs::remove_all(root); }
  std::string Common() const { return "--headless --data-dir " + Quote(data.string()) + " --assets " + Quote(JY_ASSETS_DIR); }
  // A copy of the shipped assets to break.
  fs::path CopyAssets() {
    // Call it once per test: a second copy onto the same files would throw, because no overwrite
    // option is given.
    const fs::path copy = root / "assets";
    fs::copy(JY_ASSETS_DIR, copy, fs::copy_options::recursive);
    return copy;
  }
  fs::path root, data;
};

TEST_F(RunTest, FirstRunStoresTheNewProfileAndDumpsTheLevel) {
  const fs::path dump = root / "dump.json";
  const Result run = RunGame(Common() + " --seconds 3 --dump-scene " + Quote(dump.string()));
  // Asserted before the files are read: a failed run may leave no dump, and parsing the empty text
  // of a missing file would throw and hide the console output.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("scene \"Level 1\" loaded"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("level 1 started"), std::string::npos) << run.output;
  EXPECT_EQ(StoredProfile(data), kNewProfileAfterOneStart);
  const auto events = ReadFile(data / "events.jsonl");
  EXPECT_NE(events.find(R"("event":"game_started","args":{"level":"1"})"), std::string::npos) << events;
  const auto dumped = nlohmann::json::parse(ReadFile(dump));
  EXPECT_EQ(dumped["scene"], "Level 1");
  EXPECT_EQ(dumped["profile"]["gamesPlayed"], 1);
  bool hasLevel = false;
  // One object with the component is enough; the flag never goes back to false.
  for (const auto& object : dumped["objects"]) hasLevel |= object["components"].contains("Level");
  EXPECT_TRUE(hasLevel);
}

// Headless, --width/--height are the screen and --pixel-ratio its density: the dump gives the
// screen and every world label's rectangle in logical pixels, so framing is checked without a
// window, and labels keep their least text height on a dense phone screen.
TEST_F(RunTest, HeadlessDumpsGiveWorldLabelRectanglesAtTheScreenSizeAsked) {
  struct Case {
    const char* name;
    int width, height;
    double pixelRatio;
  };
  // The third case tells logical from physical pixels: its dump must still say 390 by 844, not the
  // 1170 by 2532 that a density of 3 would give.
  const Case cases[] = {{"landscape", 1280, 720, 1.0}, {"portrait", 720, 1280, 1.0}, {"a 3x phone", 390, 844, 3.0}};
  for (const Case& c : cases) {
    const fs::path dump = root / (std::string(c.name) + ".json");
    const Result run = RunGame(Common() + " --seconds 1 --width " + std::to_string(c.width) + " --height " +
                               std::to_string(c.height) + " --pixel-ratio " + std::to_string(c.pixelRatio) +
                               " --dump-scene " + Quote(dump.string()));
    ASSERT_EQ(run.exitCode, 0) << c.name << run.output;
    const auto dumped = nlohmann::json::parse(ReadFile(dump));
    EXPECT_EQ(dumped["screen"], nlohmann::json::array({c.width, c.height})) << c.name;
    EXPECT_DOUBLE_EQ(dumped["pixelRatio"].get<double>(), c.pixelRatio) << c.name;
    // Without this flag the label checks would pass unseen if no label matched the path.
    bool sawPanel = false;
    for (const auto& label : dumped["worldLabels"]) {
      const auto& screen = label["screen"];
      if (label["path"].get<std::string>().find("Press/Panel") == std::string::npos) continue;
      sawPanel = true;
      EXPECT_EQ(label["text"], "0/10") << c.name;
      EXPECT_TRUE(screen["inside"].get<bool>()) << c.name << " " << screen.dump();
      // Checks the right edge from the numbers themselves, so the dump's own "inside" flag is not
      // taken on its word.
      EXPECT_LE(screen["x"].get<double>() + screen["w"].get<double>(), c.width) << c.name;
      EXPECT_LE(screen["y"].get<double>() + screen["h"].get<double>(), c.height) << c.name;
      EXPECT_GE(screen["textHeight"].get<double>(), 12.0) << c.name;
    }
    EXPECT_TRUE(sawPanel) << c.name;
    for (const auto& element : dumped["overlay"]) {
      if (element["path"] != "Overlay/Settings/Cog") continue;
      const auto& rect = element["rect"];
      // The rectangle is x, y, width, height, and the margin scales with the cog, 24 for every 84
      // of its width. A cog 42 wide on a 1280 screen has a margin of 12, so its right edge belongs
      // at 1268.
      EXPECT_NEAR(rect[0].get<double>() + rect[2].get<double>(), c.width - 24.0 * rect[2].get<double>() / 84.0, 0.5)
          << c.name << ": the cog keeps its margin at the top right, in logical pixels";
    }
  }
  EXPECT_EQ(RunGame(Common() + " --pixel-ratio 0").exitCode, 2) << "a ratio must be positive";
}

TEST_F(RunTest, ARunShorterThanASecondStillSavesAtExit) {
  // At 60 frames a second this is a third of a second, too short for a save that comes every
  // second, so the profile can only come from the one at exit.
  const Result run = RunGame(Common() + " --frames 20");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(StoredProfile(data), kNewProfileAfterOneStart);
}

// The console tells how the first save went: a save that could not be written is not called saved.
TEST_F(RunTest, TheFirstSaveIsToldAsSavedOnlyWhenItReachedTheDisk) {
  const std::string file = (data / "prefs.json").string();
  const Result saved = RunGame(Common() + " --seconds 3");
  ASSERT_EQ(saved.exitCode, 0) << saved.output;
  EXPECT_NE(saved.output.find("profile saved to " + file + " (then every second)"), std::string::npos) << saved.output;

  // The first run left a good profile behind; clearing it makes the second run's first save the
  // one that fails.
  fs::remove_all(data);
  // A folder where the save stages its new bytes: every write fails.
  fs::create_directories(data / "prefs.json.tmp");
  const Result failed = RunGame(Common() + " --seconds 3");
  EXPECT_EQ(failed.output.find("profile saved to"), std::string::npos) << failed.output;
  EXPECT_NE(failed.output.find("profile not saved to " + file), std::string::npos) << failed.output;
  EXPECT_NE(failed.output.find("finished; profile not saved"), std::string::npos) << failed.output;
}

TEST_F(RunTest, SecondRunCountsAnotherStart) {
  ASSERT_EQ(RunGame(Common() + " --frames 20").exitCode, 0);
  ASSERT_EQ(RunGame(Common() + " --frames 20").exitCode, 0);
  // The data folder is kept between the runs, so the count goes from 1 to 2, while the list of
  // skins must not gain a second 0.
  EXPECT_NE(StoredProfile(data).find(R"("gamesPlayed":2)"), std::string::npos);
  EXPECT_NE(StoredProfile(data).find(R"("skins":[0])"), std::string::npos);
}

TEST_F(RunTest, TerminationIsAnOrderlyExitThatSaves) {
  const std::string command = std::string(JY_GAME_BINARY);
  // Forks by hand because the test needs the game's own process id to send it a signal, which
  // popen does not give.
  const pid_t child = fork();
  if (child == 0) {
    const std::string dataArg = data.string();
    // No shell is involved, so the paths go in unquoted. The closing null needs its cast because
    // execl takes variable arguments and reads them up to a null pointer.
    execl(command.c_str(), command.c_str(), "--headless", "--seconds", "100000", "--data-dir", dataArg.c_str(),
          "--assets", JY_ASSETS_DIR, static_cast<char*>(nullptr));
    // Reached only when execl fails. The child is then a copy of the test process, and _exit ends
    // it without running that process's exit handlers; 127 later fails the check for 0.
    _exit(127);
  }
  // Wait until the level has started, well inside the first second of game time is not
  // guaranteed in wall time, so poll for the event log.
  for (int i = 0; i < 200 && ReadFile(data / "events.jsonl").find("game_started") == std::string::npos; ++i) {
    // With 200 tries the sleeps add up to two seconds at most; after that the signal is sent even
    // if the event has not appeared.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  // SIGTERM kills a process by default, and this would then be false, so it holds only if the game
  // takes the signal and exits by itself.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(StoredProfile(data).find(R"("gamesPlayed":1)"), std::string::npos);
}

TEST_F(RunTest, WithoutADisplayThePlayCommandRunsHeadlessAndSaysSo) {
  // Written out instead of using RunGame and Common, because Common passes --headless and would
  // hide the choice under test. Unsetting both variables gives the same result on a machine that
  // has a display.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(JY_GAME_BINARY) + " --frames 20 --data-dir " +
                              Quote(data.string()) + " --assets " + Quote(JY_ASSETS_DIR) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("running headless"), std::string::npos) << output;
  EXPECT_EQ(StoredProfile(data), kNewProfileAfterOneStart);
}

TEST_F(RunTest, UnknownOptionShowsUsageAndExitsWithTwo) {
  const Result run = RunGame("--frobnicate");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("usage: juiceyard"), std::string::npos);
  EXPECT_NE(run.output.find("--frobnicate"), std::string::npos);
}

TEST_F(RunTest, HelpAndVersion) {
  EXPECT_EQ(RunGame("--help").exitCode, 0);
  const Result version = RunGame("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_NE(version.output.find("juiceyard"), std::string::npos);
}

TEST_F(RunTest, ShippedScenesPassTheCheckAndABrokenCopyFailsNamingTheProblem) {
  // The shipped scenes must pass first, or the failure of the broken copy would prove nothing.
  const Result good = RunGame("--check-scenes --assets " + Quote(JY_ASSETS_DIR));
  EXPECT_EQ(good.exitCode, 0) << good.output;
  const fs::path broken = CopyAssets();
  std::string level = ReadFile(broken / "scenes" / "Level 2.json");
  // 13 is the length of the name with its two quotes. The result is still valid JSON, so only the
  // unknown name can be at fault. Should the name vanish from the scene, find gives npos and
  // replace throws, so the test cannot go on with an undamaged copy.
  level.replace(level.find("\"GameManager\""), 13, "\"GameManagr\"");
  // The unnamed stream closes at the end of this statement, so the bytes are written out before
  // the game reads them.
  std::ofstream(broken / "scenes" / "Level 2.json") << level;
  const Result bad = RunGame("--check-scenes --assets " + Quote(broken.string()));
  EXPECT_NE(bad.exitCode, 0);
  EXPECT_NE(bad.output.find("Level 2.json"), std::string::npos) << bad.output;
  EXPECT_NE(bad.output.find("GameManagr"), std::string::npos) << bad.output;
}

// What --check-scenes passes, the game starts with; what it refuses, the game refuses too.
TEST_F(RunTest, TheSceneCheckAndTheStartAgreeOnTheBuildList) {
  const fs::path assets = CopyAssets();
  // Keeps the text as written, to be compared byte for byte after every refused start.
  const std::string stored = testsupport::WriteStoredProfile(data, {{"level", 2}, {"dollars", 5}});
  for (const char* list : {R"({"scenes": ["Level 1", "Level 2"]})", R"({"scenes": ["Intro", "/etc/passwd"]})",
                           R"({"scenes": ["Intro", "../prefabs/Crate"]})"}) {
    // The first list lacks "Intro"; the other two have it but add an entry that is a path leading
    // out of the scenes folder.
    std::ofstream(assets / "scenes" / "build.json", std::ios::trunc) << list;
    const Result check = RunGame("--check-scenes --assets " + Quote(assets.string()));
    EXPECT_EQ(check.exitCode, 1) << list << "\n" << check.output;
    EXPECT_NE(check.output.find("build.json"), std::string::npos) << check.output;
    const Result run = RunGame("--headless --frames 30 --data-dir " + Quote(data.string()) + " --assets " + Quote(assets.string()));
    EXPECT_EQ(run.exitCode, 1) << list << "\n" << run.output;
    EXPECT_EQ(ReadFile(data / "prefs.json"), stored);
  }
}

TEST_F(RunTest, ABrokenLevelStopsTheRunAndLeavesTheProfileExactlyAsItWas) {
  const fs::path broken = CopyAssets();
  std::string level = ReadFile(broken / "scenes" / "Level 1.json");
  // 26 is the length of the old reference with its quotes. Only the object's path changes, so the
  // file still parses and the fault shows when the reference is looked up.
  level.replace(level.find("\"Yard/Ground#MeshRenderer\""), 26, "\"Yard/Nowhere#MeshRenderer\"");
  std::ofstream(broken / "scenes" / "Level 1.json") << level;
  const std::string stored = testsupport::WriteStoredProfile(data, {{"level", 1}, {"dollars", 5}});
  // Common would name the shipped assets, so the options are spelled out to point at the broken
  // copy.
  const Result run = RunGame("--headless --seconds 3 --data-dir " + Quote(data.string()) + " --assets " + Quote(broken.string()));
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("Level 1.json"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Yard/Nowhere"), std::string::npos) << run.output;
  // The broken reference holds no lower-case "ground", so the message has to say more than the
  // path.
  EXPECT_NE(run.output.find("ground"), std::string::npos) << run.output;
  EXPECT_EQ(ReadFile(data / "prefs.json"), stored);
}

// A level the build lists but does not ship: said so, played past, and the profile saved, so the
// next start plays a level that exists.
TEST_F(RunTest, AMissingLevelSceneIsReportedTheProfileSavedAndTheNextStartPlays) {
  const fs::path assets = CopyAssets();
  fs::remove(assets / "scenes" / "Level 3.json");
  fs::create_directories(data);
  // The stored value is itself JSON text inside a JSON string, which is why its quotes are
  // escaped; the raw literal carries the backslashes into the file unchanged.
  std::ofstream(data / "prefs.json") << R"({"Brixo_Profile_1": "{\"level\":3,\"dollars\":56}"})";
  const std::string options = "--headless --data-dir " + Quote(data.string()) + " --assets " + Quote(assets.string());
  const Result run = RunGame(options + " --seconds 0.5");
  // The run plays on and saves but still exits with 1, so a CI job notices the missing scene.
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("Level 3.json: file not found"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("scene \"Level 1\" loaded"), std::string::npos) << run.output;
  // With exceptions turned off, bad text gives a discarded value that is not an object, and the
  // assert below can then print the whole file.
  const auto saved = nlohmann::json::parse(StoredProfile(data), nullptr, false);
  ASSERT_TRUE(saved.is_object()) << ReadFile(data / "prefs.json");
  // The level falls from 3 to 1 while the 56 dollars stay: only the part that cannot be played is
  // replaced.
  EXPECT_EQ(saved["level"], 1);
  EXPECT_EQ(saved["dollars"], 56);
  EXPECT_EQ(saved["gamesPlayed"], 1);
  // Level 3 is still missing from these assets; the start succeeds because the profile now asks
  // for level 1.
  const Result next = RunGame(options + " --frames 10");
  EXPECT_EQ(next.exitCode, 0) << next.output;
  EXPECT_NE(next.output.find("scene \"Level 1\" loaded"), std::string::npos) << next.output;
}

TEST_F(RunTest, AnUnreadablePreferencesFileIsMovedAsideAndPlayGoesOn) {
  fs::create_directories(data);
  std::ofstream(data / "prefs.json") << "{ not json";
  const Result run = RunGame(Common() + " --frames 20");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("prefs.json"), std::string::npos);
  int asides = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    // rfind with position 0 looks only at the start of the name, so this is a prefix test;
    // whatever follows the dash may vary.
    if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
      ++asides;
      EXPECT_EQ(ReadFile(entry.path()), "{ not json");
    }
  }
  EXPECT_EQ(asides, 1);
  EXPECT_EQ(StoredProfile(data), kNewProfileAfterOneStart);
}

// Text nested 100,000 deep would overflow the stack of anything walking it level by level: a
// preferences file so deep is set aside and play goes on; a scene or a script that deep is an error.
TEST_F(RunTest, DeeplyNestedFilesAreClearErrorsNotCrashes) {
  // The brackets balance, so the text is well-formed and only its depth can be refused.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  fs::create_directories(data);
  std::ofstream(data / "prefs.json") << R"({"Money": )" << deep << "}";
  const Result played = RunGame(Common() + " --frames 20");
  // Failure messages are cut to 2000 characters, in case the output repeats the nested text.
  EXPECT_EQ(played.exitCode, 0) << played.output.substr(0, 2000);
  EXPECT_NE(played.output.find("nested deeper than"), std::string::npos) << played.output.substr(0, 2000);
  EXPECT_EQ(StoredProfile(data), kNewProfileAfterOneStart);

  const fs::path assets = CopyAssets();
  std::string level = ReadFile(assets / "scenes" / "Level 2.json");
  // Puts the name back and adds a field after it, so the scene stays well-formed JSON around the
  // deep value.
  level.replace(level.find("\"GameManager\""), 13, R"("GameManager", "colorApple": )" + deep);
  std::ofstream(assets / "scenes" / "Level 2.json", std::ios::trunc) << level;
  const Result check = RunGame("--check-scenes --assets " + Quote(assets.string()));
  EXPECT_EQ(check.exitCode, 1) << check.output.substr(0, 2000);
  EXPECT_NE(check.output.find("Level 2.json"), std::string::npos) << check.output.substr(0, 2000);
  EXPECT_NE(check.output.find("nested deeper than"), std::string::npos) << check.output.substr(0, 2000);

  const fs::path script = root / "deep.jsonl";
  std::ofstream(script) << R"({"frame":)" << deep << R"(,"key":"W","down":true})" << "\n";
  // Taken after the first run of this test has stored its profile; a scripted run that got as far
  // as saving would raise gamesPlayed and change these bytes.
  const std::string stored = ReadFile(data / "prefs.json");
  const Result scripted = RunGame(Common() + " --input-script " + Quote(script.string()) + " --frames 20");
  EXPECT_EQ(scripted.exitCode, 1) << scripted.output.substr(0, 2000);
  EXPECT_NE(scripted.output.find("deep.jsonl:1"), std::string::npos) << scripted.output.substr(0, 2000);
  EXPECT_EQ(ReadFile(data / "prefs.json"), stored);
}

TEST_F(RunTest, SameSeedSameDump) {
  const fs::path first = root / "first.json", second = root / "second.json";
  ASSERT_EQ(RunGame(Common() + " --seed 5 --frames 90 --dump-scene " + Quote(first.string())).exitCode, 0);
  // The dump includes the profile, so without this the second run would show gamesPlayed as 2 and
  // differ for a reason that has nothing to do with the seed.
  fs::remove_all(data);
  ASSERT_EQ(RunGame(Common() + " --seed 5 --frames 90 --dump-scene " + Quote(second.string())).exitCode, 0);
  EXPECT_EQ(ReadFile(first), ReadFile(second));
}

}  // namespace

namespace {

// Holding W for one second on a desktop build: the avatar runs about 4 units along its facing,
// is running while the key is held and idle after; the same seed and script give the same dump.
class WalkScript : public RunTest {
 protected:
  // Returns a JSON null when the scene has no object at "Player", which callers test with is_null
  // before they look inside.
  nlohmann::json PlayerIn(const fs::path& dump) {
    const auto scene = nlohmann::json::parse(ReadFile(dump));
    for (const auto& object : scene["objects"]) {
      if (object["path"] == "Player") return object;
    }
    return nullptr;
  }
  fs::path WriteWalk() {
    const fs::path script = root / "walk.jsonl";
    // One event per line: the key goes down at frame 5 and up at frame 65, which is 60 frames or
    // one second of running.
    std::ofstream(script) << R"({"frame":5,"key":"W","down":true})" "\n" R"({"frame":65,"key":"W","down":false})" "\n";
    return script;
  }
  Result Walk(int frames, const fs::path& dump) {
    return RunGame(Common() + " --platform macos --input-script " + Quote(WriteWalk().string()) + " --frames " +
                   std::to_string(frames) + " --dump-scene " + Quote(dump.string()));
  }
};

TEST_F(WalkScript, HoldingWRunsFourUnitsThenStands) {
  const fs::path during = root / "during.json", after = root / "after.json";
  // Frame 40 falls between press and release, so this dump catches the run itself; the later one,
  // at 120, is 55 frames past the release.
  ASSERT_EQ(Walk(40, during).exitCode, 0);
  fs::remove_all(data);
  const Result run = Walk(120, after);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto running = PlayerIn(during), standing = PlayerIn(after);
  ASSERT_FALSE(running.is_null());
  ASSERT_FALSE(standing.is_null());
  EXPECT_EQ(running["components"]["PlayerController"]["state"], "Run");
  EXPECT_EQ(standing["components"]["PlayerController"]["state"], "Idle");
  const auto& position = standing["position"];
  EXPECT_NEAR(position[2].get<double>(), 4.0, 0.2) << "along its facing, +z";
  // The tight limit shows that the avatar does not drift sideways while it runs forward.
  EXPECT_NEAR(position[0].get<double>(), 0.0, 1e-3);
}

TEST_F(WalkScript, SameSeedSameScriptSameDump) {
  const fs::path first = root / "first.json", second = root / "second.json";
  // 90 frames take in the press, the release and 25 frames of standing, so all three must repeat
  // exactly.
  ASSERT_EQ(Walk(90, first).exitCode, 0);
  fs::remove_all(data);
  ASSERT_EQ(Walk(90, second).exitCode, 0);
  EXPECT_EQ(ReadFile(first), ReadFile(second));
}

TEST_F(WalkScript, ABadScriptLineStopsTheRunNamingTheLineAndLeavesTheProfile) {
  const std::string stored = testsupport::WriteStoredProfile(data, {{"level", 1}, {"dollars", 5}});
  const fs::path script = root / "bad.jsonl";
  std::ofstream(script) << R"({"frame":0,"key":"W","down":true})" "\n" R"({"frame":3,"key":"Q9","down":true})" "\n";
  const Result run = RunGame(Common() + " --input-script " + Quote(script.string()) + " --frames 60");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("bad.jsonl:2"), std::string::npos) << run.output;
  EXPECT_EQ(ReadFile(data / "prefs.json"), stored);
}

TEST_F(WalkScript, AScriptThatIsAFolderStopsTheRunAndLeavesTheProfile) {
  const std::string stored = testsupport::WriteStoredProfile(data, {{"level", 1}, {"dollars", 5}});
  // On Linux a folder can be opened for reading and fail only when it is read, so a check on
  // opening alone would take it for an empty script.
  const fs::path folder = root / "scripts";
  fs::create_directories(folder);
  const Result run = RunGame(Common() + " --input-script " + Quote(folder.string()) + " --frames 60");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find(folder.string()), std::string::npos) << run.output;
  EXPECT_EQ(ReadFile(data / "prefs.json"), stored);
}

}  // namespace
