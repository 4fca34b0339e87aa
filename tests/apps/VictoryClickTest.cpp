// The victory window of a shipped level, clicked like a player would: the pointer goes down and
// up over its button, the start scene loads and opens the next level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameServices.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/foundation/Profile.hpp"

namespace {

namespace fs = std::filesystem;

// Reads the whole file in one go; a file that cannot be opened gives an empty string, not an
// error.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test plays on its own copy of the assets, because SetUp rewrites a level and the shipped
// files must stay as they are.
class VictoryClick : public ::testing::Test {
 protected:
  void SetUp() override {
    juiceyard::RegisterAllTypes();
    // The profile is shared by the whole process, so it is dropped before and after each test; the
    // first test leaves it at level 2.
    game::Profile::ForgetInstance();
    // The process id keeps test programs running side by side apart. Tests within one process get
    // the same path, hence the removal before the copy.
    root = fs::temp_directory_path() / ("juiceyard-victory-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(JY_ASSETS_DIR, root / "assets", fs::copy_options::recursive);
    // Level 1 with every order paid already, so it completes on its first frame.
    const fs::path level = root / "assets" / "scenes" / "Level 1.json";
    engine::Json scene = engine::Json::parse(ReadFile(level));
    // Only top-level objects are searched, not their children, so the Level component has to sit
    // on one of them.
    for (auto& object : scene["objects"]) {
      if (!object.contains("components")) continue;
      for (auto& component : object["components"]) {
        if (component["type"] == "Level") component["bottleCosts"] = engine::Json::array();
      }
    }
    std::ofstream(level) << scene.dump();
  }
  void TearDown() override {
    game::Profile::ForgetInstance();
    fs::remove_all(root);
  }
  // Steps game time by a fixed 1/60 s without waiting: 3 frames are 0.05 s.
  void Frames(juiceyard::GameServices& services, int count) {
    for (int i = 0; i < count; ++i) services.world.Advance(1.0f / 60.0f);
  }
  fs::path root;
};

TEST_F(VictoryClick, ClickingContinueLeadsToTheNextLevel) {
  juiceyard::GameServices services(root / "assets", root / "data");
  services.scenes.SetFinishLoadsNextFrame(true);
  ASSERT_TRUE(services.scenes.Load("Intro"));
  // These frames must cover both the move from the start scene to Level 1 and the level's
  // completion, as the checks below expect the window to be open.
  Frames(services, 3);
  ASSERT_EQ(services.scenes.activeSceneName(), "Level 1");
  engine::Object* button = services.world.Find("Overlay/Victory/Window/Continue");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->activeInHierarchy()) << "the window opened when the level completed";
  const engine::UiRect rect = button->GetComponent<engine::RectTransform>()->screenRect();
  const engine::Vec2 centre = rect.center();

  // A press that slides off the button before release does not click.
  services.input.QueueMouseButton(0, true, centre);
  Frames(services, 1);
  services.input.QueueMouseButton(0, false, {5, 5});
  // One frame more than the real click below needs to change the scene, so a wrongly accepted
  // click would show.
  Frames(services, 2);
  EXPECT_EQ(services.scenes.activeSceneName(), "Level 1");

  services.input.QueueMouseButton(0, true, centre);
  // Press and release are queued in separate frames, so the game sees the button held before it is
  // let go.
  Frames(services, 1);
  services.input.QueueMouseButton(0, false, centre);
  Frames(services, 1);
  // The start scene is caught on the way, one frame after the release; three more frames bring the
  // next level.
  EXPECT_EQ(services.scenes.activeSceneName(), "Intro");
  Frames(services, 3);
  EXPECT_EQ(services.scenes.activeSceneName(), "Level 2");
  EXPECT_EQ(game::Profile::instance().level, 2);
}

// The button is measured at a wide, a larger and an upright screen size. Its centre must lie at x
// = 640, 960 and 360, and its upper edge under y = 360, 540 and 640. Y grows upwards here, so
// small values are low on the screen.
TEST_F(VictoryClick, TheButtonStaysAnchoredWhenTheWindowIsResized) {
  juiceyard::GameServices services(root / "assets", root / "data");
  services.scenes.SetFinishLoadsNextFrame(true);
  ASSERT_TRUE(services.scenes.Load("Intro"));
  Frames(services, 3);
  engine::Object* button = services.world.Find("Overlay/Victory/Window/Continue");
  ASSERT_NE(button, nullptr);
  for (engine::Vec2 size : {engine::Vec2(1280, 720), engine::Vec2(1920, 1080), engine::Vec2(720, 1280)}) {
    services.SetScreenSize(size);
    const engine::UiRect rect = button->GetComponent<engine::RectTransform>()->ScreenRect(size);
    EXPECT_NEAR(rect.center().x, size.x / 2, 1.0f) << "centred horizontally at " << size.x;
    EXPECT_GT(rect.min().y, 0.0f);
    EXPECT_LT(rect.max().y, size.y / 2) << "in the lower half of the screen";
  }
}

}  // namespace
