// Every shipped level in a real window (a private Xvfb when there is no display): the picture is
// not blank, and the pixel where the camera puts the avatar shows the avatar.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <fstream>

#include "LogCapture.hpp"
#include "ScreenshotPicture.hpp"
#include "StoredProfile.hpp"
#include "VirtualDisplay.hpp"
#include "GameServices.hpp"
#include "WindowHost.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/foundation/Profile.hpp"
#include "game/player/Player.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::LoadPicture;
using testing_support::Picture;

// Lighting changes brightness, not hue: compare the colours' proportions.
bool SameHue(engine::Vec3 a, engine::Vec3 b) {
  const float sa = a.x + a.y + a.z, sb = b.x + b.y + b.z;
  if (sa < 0.05f || sb < 0.05f) return sa < 0.15f && sb < 0.15f;
  return glm::length(a / sa - b / sb) < 0.07f;
}

std::vector<engine::Vec3> AvatarColours(const engine::Object& avatar) {
  std::vector<engine::Vec3> colours;
  for (engine::MeshRenderer* renderer : avatar.GetComponentsInChildren<engine::MeshRenderer>()) {
    colours.push_back(engine::Vec3(renderer->drawnMaterial().color));
  }
  return colours;
}

int DistinctColours(const Picture& picture) {
  std::set<int> seen;
  for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3 * 97) {
    seen.insert((picture.rgb[i] >> 3) << 10 | (picture.rgb[i + 1] >> 3) << 5 | (picture.rgb[i + 2] >> 3));
  }
  return static_cast<int>(seen.size());
}

// A private data folder whose profile names the level to open.
class WindowFixture {
 protected:
  void Prepare(int level) {
    auto& display = engine::test::VirtualDisplay::Ensure();
    if (!display.available()) GTEST_SKIP() << "no X server for window tests: " << display.reason();
    juiceyard::RegisterAllTypes();
    game::Profile::ForgetInstance();
    root = fs::temp_directory_path() / ("juiceyard-window-" + std::to_string(::getpid()) + "-" + std::to_string(level));
    fs::remove_all(root);
    testsupport::WriteStoredProfile(root / "data", {{"level", level}});
  }
  // Opens the window and the game, and runs frames from the start scene on.
  bool StartGame(int frames) {
    std::string why;
    host = juiceyard::WindowHost::Create(options, why);
    if (!host) {
      skipReason = "no window: " + why;
      return false;
    }
    services = std::make_unique<juiceyard::GameServices>(JY_ASSETS_DIR, root / "data");
    host->Attach(*services);
    services->scenes.SetFinishLoadsNextFrame(true);
    EXPECT_TRUE(services->scenes.Load("Intro"));
    RunFrames(frames);
    return true;
  }
  void RunFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) EXPECT_TRUE(host->RunFrame(*services));
  }
  void Finish() {
    if (host && services) host->Detach(*services);
    services.reset();
    host.reset();
    game::Profile::ForgetInstance();
    if (!root.empty()) fs::remove_all(root);
  }

  fs::path root;
  juiceyard::Options options;
  std::unique_ptr<juiceyard::WindowHost> host;
  std::unique_ptr<juiceyard::GameServices> services;
  std::string skipReason;
};

class WindowRun : public ::testing::TestWithParam<int>, public WindowFixture {
 protected:
  void SetUp() override { Prepare(GetParam()); }
  void TearDown() override { Finish(); }
};

class ScreenshotKey : public ::testing::Test, public WindowFixture {
 protected:
  void SetUp() override { Prepare(1); }
  void TearDown() override { Finish(); }
};

TEST_P(WindowRun, TheLevelDrawsTheYardAndTheAvatar) {
  if (!StartGame(40)) GTEST_SKIP() << skipReason;
  ASSERT_EQ(services->scenes.activeSceneName(), "Level " + std::to_string(GetParam()));
  const fs::path shot = root / "shot.png";
  host->SaveScreenshot(shot);
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, options.width);
  ASSERT_EQ(picture.height, options.height);
  EXPECT_GT(DistinctColours(picture), 12) << "a drawn yard, not a blank frame";

  ASSERT_TRUE(game::Player::singleton);
  engine::Camera* camera = engine::Camera::Main(services->world);
  ASSERT_NE(camera, nullptr);
  const engine::Object& avatar = game::Player::singleton->object();
  const engine::Object* body = avatar.Find("Body/Mesh");
  ASSERT_NE(body, nullptr);
  const engine::Vec3 onScreen = camera->WorldToScreenPoint(body->transform().position());
  ASSERT_GT(onScreen.z, 0.0f);
  const engine::Vec3 seen = picture.At(static_cast<int>(onScreen.x), static_cast<int>(onScreen.y));
  bool matches = false;
  for (const engine::Vec3& colour : AvatarColours(avatar)) matches |= SameHue(seen, colour);
  EXPECT_TRUE(matches) << "pixel (" << onScreen.x << ", " << onScreen.y << ") is " << seen.x << " " << seen.y << " "
                       << seen.z;
}

// The screenshot key writes the frame as a PNG under the data folder's screenshots.
TEST_F(ScreenshotKey, WritesThePictureUnderTheDataFolder) {
  if (!StartGame(10)) GTEST_SKIP() << skipReason;
  services->input.QueueKey(engine::Key::K, true);
  RunFrames(1);
  services->input.QueueKey(engine::Key::K, false);
  RunFrames(1);
  std::vector<fs::path> pictures;
  for (const auto& entry : fs::directory_iterator(root / "data" / "screenshots")) pictures.push_back(entry.path());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].extension(), ".png");
  const Picture picture = LoadPicture(pictures[0]);
  EXPECT_EQ(picture.width, options.width);
  EXPECT_GT(DistinctColours(picture), 12);
}

// With "screenshots" a plain file, the key costs the picture and one warning; play goes on.
TEST_F(ScreenshotKey, AFolderThatCannotBeMadeWarnsOnceAndPlayGoesOn) {
  std::ofstream(root / "data" / "screenshots") << "not a folder";
  if (!StartGame(10)) GTEST_SKIP() << skipReason;
  testsupport::LogCapture log;
  for (int press = 0; press < 2; ++press) {
    services->input.QueueKey(engine::Key::K, true);
    EXPECT_NO_THROW(RunFrames(1));
    services->input.QueueKey(engine::Key::K, false);
    EXPECT_NO_THROW(RunFrames(1));
  }
  const std::vector<std::string> warnings = log.Warnings();
  ASSERT_EQ(warnings.size(), 2u) << "one for each press";
  EXPECT_NE(warnings[0].find("screenshots"), std::string::npos) << warnings[0];
  EXPECT_NO_THROW(RunFrames(5));
  EXPECT_TRUE(fs::is_regular_file(root / "data" / "screenshots"));
}

// The game itself, in a window: the key with no folder for screenshots neither aborts the run nor
// skips the save at its end.
TEST_F(ScreenshotKey, TheGameWithNoScreenshotsFolderPlaysOnAndSavesAtExit) {
  auto& display = engine::test::VirtualDisplay::Ensure();
  if (!display.available()) GTEST_SKIP() << "no X server for window tests: " << display.reason();
  std::ofstream(root / "data" / "screenshots") << "not a folder";
  fs::remove(root / "data" / "prefs.json");
  const fs::path script = root / "press-k.jsonl";
  std::ofstream(script) << R"({"frame":20,"key":"K","down":true})" "\n" R"({"frame":22,"key":"K","down":false})" "\n";
  // Under the sanitizers the window's system libraries (D-Bus, the GL driver) leak at exit; this
  // test is about the game's own exit, so leak checking is off for the child.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(JY_GAME_BINARY) + " --frames 40 --width 320 --height 240 --data-dir '" +
                              (root / "data").string() + "' --assets '" + JY_ASSETS_DIR + "' --input-script '" +
                              script.string() + "' 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  if (output.find("no window") != std::string::npos) GTEST_SKIP() << output;
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("screenshot"), std::string::npos) << output;
  EXPECT_NE(output.find("profile saved"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(root / "data" / "prefs.json")) << output;
}

// A window's frames are as long as they take: --seconds there is game time (which is real time),
// not a count of headless frames.
TEST_F(ScreenshotKey, SecondsInAWindowAreGameSeconds) {
  auto& display = engine::test::VirtualDisplay::Ensure();
  if (!display.available()) GTEST_SKIP() << "no X server for window tests: " << display.reason();
  const fs::path dump = root / "dump.json";
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(JY_GAME_BINARY) +
                              " --seconds 1.5 --width 320 --height 240 --data-dir '" + (root / "data").string() +
                              "' --assets '" + JY_ASSETS_DIR + "' --dump-scene '" + dump.string() + "' 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  if (output.find("no window") != std::string::npos) GTEST_SKIP() << output;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  std::ifstream in(dump);
  const engine::Json run = engine::Json::parse(in);
  EXPECT_GE(run["time"].get<double>(), 1.5) << "ran its game time out";
  EXPECT_LT(run["time"].get<double>(), 2.0) << "and then stopped";
}

// With --fixed-step each window frame is a headless frame's 1/60 s of game time, however long it
// took to draw, so an input script plays out in a window as it does headless.
TEST_F(ScreenshotKey, AFixedStepWindowAdvancesTheGameASixtiethAFrame) {
  options.fixedStep = true;
  if (!StartGame(10)) GTEST_SKIP() << skipReason;
  const double start = services->world.time().time;
  RunFrames(90);
  EXPECT_NEAR(services->world.time().time - start, 90.0 / 60.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, WindowRun, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
