// A level with a component that throws from its hooks, played as the game plays it: the failure
// is reported with the object's path, play goes on, and the exit save still writes the profile.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameApp.hpp"
#include "GameServices.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "game/foundation/Profile.hpp"

namespace {

namespace fs = std::filesystem;

// Fails on its first frame and again when the level is torn down at exit.
class FailingSign : public engine::Component {
 public:
  static inline int frames = 0;
  void onFrame() override {
    ++frames;
    throw std::runtime_error("the sign fell over");
  }
  void onDestroyed() override { throw std::runtime_error("the sign cannot be taken down"); }
  static void Describe(engine::TypeBuilder<FailingSign>& type) { type.Name("FailingSign"); }
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class HookFailureRun : public ::testing::Test {
 protected:
  void SetUp() override {
    juiceyard::RegisterAllTypes();
    if (!engine::TypeRegistry::Global().Find("FailingSign")) engine::TypeRegistry::Global().Register<FailingSign>();
    game::Profile::ForgetInstance();
    root = fs::temp_directory_path() / ("juiceyard-hook-failure-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(JY_ASSETS_DIR, root / "assets", fs::copy_options::recursive);
    const fs::path level = root / "assets" / "scenes" / "Level 1.json";
    engine::Json scene = engine::Json::parse(ReadFile(level));
    scene["objects"].push_back(
        {{"name", "Sign"}, {"children", {{{"name", "Post"}, {"components", {{{"type", "FailingSign"}}}}}}}});
    std::ofstream(level, std::ios::trunc) << scene.dump();
    previous = engine::SetLogSink([this](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
  }
  void TearDown() override {
    engine::SetLogSink(previous);
    game::Profile::ForgetInstance();
    fs::remove_all(root);
  }
  fs::path root;
  std::vector<std::string> errors;
  engine::LogSink previous;
};

TEST_F(HookFailureRun, TheComponentIsReportedAndDisabledAndTheExitSaveStillWrites) {
  juiceyard::Options options;
  options.headless = true;
  options.seconds = 0.5;  // shorter than the first periodic save: only the exit save writes
  options.assets = root / "assets";
  options.dataDir = root / "data";
  FailingSign::frames = 0;

  EXPECT_EQ(juiceyard::RunGame(options), 0);

  EXPECT_EQ(FailingSign::frames, 1) << "a disabled component gets no more frames";
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("FailingSign on \"Sign/Post\" failed in onFrame (the sign fell over)"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("FailingSign on \"Sign/Post\" failed in onDestroyed"), std::string::npos) << errors[1];
  engine::PreferenceStore stored(root / "data");
  const auto profile = game::Profile::FromJson(stored.GetString(game::Profile::GetPrefsKey()).value_or(""));
  ASSERT_TRUE(profile) << "the exit save wrote the profile";
  EXPECT_EQ(profile->gamesPlayed, 1);
}

}  // namespace
