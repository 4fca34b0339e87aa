// Presses on a shipped level's overlay, fed to the input layer as a player's finger or mouse
// would be: what lands on a button or an open window stays the overlay's, and a button press
// clicks once whatever the pointer and the platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "GameServices.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/foundation/BuildManager.hpp"
#include "game/foundation/Profile.hpp"
#include "game/player/ControllerManager.hpp"
#include "game/ui/UISettings.hpp"
#include "game/ui/UIShop.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

enum class Pointer { Mouse, Touch };

const char* NameOf(Pointer pointer) { return pointer == Pointer::Mouse ? "mouse" : "touch"; }

// Holds one running game at a time. Start builds it, RectOf finds where to aim, and Press, Drag
// and Lift each queue one pointer event and advance the world a frame so that it is handled.
class OverlayPress : public ::testing::Test {
 protected:
  void SetUp() override {
    juiceyard::RegisterAllTypes();
    game::Profile::ForgetInstance();
    root = fs::temp_directory_path() / ("juiceyard-overlay-press-" + std::to_string(::getpid()));
    fs::remove_all(root);
  }
  void TearDown() override {
    // The services are destroyed first, before the profile instance and the data folder they were
    // given are taken away.
    services.reset();
    game::Profile::ForgetInstance();
    // The platform is static, so the last one chosen would otherwise carry over into later tests.
    game::BuildManager::targetPlatform = game::EPlatformType::Android;
    fs::remove_all(root);
  }

  // A fresh run on a 1280x720 screen: the start scene, with the shared sound, opens Level 1 with
  // the platform's controller.
  void Start(game::EPlatformType platform) {
    // Tests call Start repeatedly, so it clears the same state as TearDown: an upgrade bought in
    // one case must not show in the next.
    services.reset();
    game::Profile::ForgetInstance();
    fs::remove_all(root);
    // Set before any scene loads, because the level's controller depends on it.
    game::BuildManager::targetPlatform = platform;
    services = std::make_unique<juiceyard::GameServices>(JY_ASSETS_DIR, root / "data");
    services->SetScreenSize({1280.0f, 720.0f});
    services->scenes.SetFinishLoadsNextFrame(true);
    ASSERT_TRUE(services->scenes.Load("Intro"));
    // Loads finish on a later frame, so the start scene needs a few frames to load and then open
    // Level 1.
    Frames(3);
    ASSERT_EQ(services->scenes.activeSceneName(), "Level 1");
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) services->world.Advance(1.0f / 60.0f);
  }
  // Throws because a fatal GoogleTest assertion cannot be used in a function that returns a value;
  // the framework reports the exception as a test failure.
  engine::UiRect RectOf(const std::string& path) {
    engine::Object* object = services->world.Find(path);
    if (!object) throw std::runtime_error("no \"" + path + "\" in the level");
    return object->GetComponent<engine::RectTransform>()->ScreenRect(services->ui.screenSize());
  }

  // Each step is one frame.
  void Press(Pointer pointer, Vec2 at) {
    // Press, Drag and Lift share finger id 0, which makes their events one continuous touch.
    if (pointer == Pointer::Mouse) services->input.QueueMouseButton(engine::kMouseLeft, true, at);
    else services->input.QueueTouch(0, engine::TouchPhase::Began, at);
    Frames(1);
  }
  void Drag(Pointer pointer, Vec2 to) {
    if (pointer == Pointer::Mouse) services->input.QueueMouseMove(to);
    else services->input.QueueTouch(0, engine::TouchPhase::Moved, to);
    Frames(1);
  }
  void Lift(Pointer pointer, Vec2 at) {
    if (pointer == Pointer::Mouse) services->input.QueueMouseButton(engine::kMouseLeft, false, at);
    else services->input.QueueTouch(0, engine::TouchPhase::Ended, at);
    Frames(1);
  }

  // Counts the "button" clips played since the services were built or the record was last cleared;
  // each comparison adds 0 or 1.
  int ButtonSounds() const {
    int count = 0;
    for (const auto& record : services->audio.played()) count += record.clip == "button";
    return count;
  }

  fs::path root;
  std::unique_ptr<juiceyard::GameServices> services;
};

// Where a press begins decides whose it is: the joystick takes only presses on free screen.
TEST_F(OverlayPress, TheJoystickStartsOnlyFromPressesThatBeginOnFreeScreen) {
  enum class Window { Shop, Settings };
  struct Case {
    const char* name;
    Window open;
    // Resolved once the level runs, as the overlay lays itself out on the screen.
    std::function<Vec2()> from;
    std::function<Vec2()> to;
    // Covers both the stick's dragging state and a nonzero input direction.
    bool joystickEngages;
    // With the money for it, a press that stays on the upgrade button buys the upgrade.
    int backpackLevelAfter;
  };
  const auto upgrade = [this] { return RectOf("Overlay/Shop/Window/Upgrades/Upgrade").center(); };
  // Wraps one lookup in another, so the 40 pixel offset is also applied only when the case runs.
  // The move is large enough to engage a joystick, yet the upgrade press still ends on its button.
  const auto nudged = [](std::function<Vec2()> at) {
    return [at] { return at() + Vec2(0.0f, 40.0f); };
  };
  // Twenty pixels in from the window's corner, on its background and not on a control.
  const auto windowCorner = [this] { return RectOf("Overlay/Shop/Window").min() + Vec2(20.0f); };
  const auto done = [this] { return RectOf("Overlay/Settings/Backdrop/Window/Done").center(); };
  // Above the shop window, inside the joystick's area.
  const auto freeScreen = [] { return Vec2(640.0f, 370.0f); };
  // The last row reverses the first: the drag ends on the upgrade button but began on free screen,
  // so the joystick keeps it and nothing is bought.
  const Case cases[] = {
      {"the shop's upgrade button", Window::Shop, upgrade, nudged(upgrade), false, 2},
      {"the shop window's background", Window::Shop, windowCorner, nudged(windowCorner), false, 1},
      {"the settings window's Done button", Window::Settings, done, nudged(done), false, 1},
      {"free screen", Window::Shop, freeScreen, [] { return Vec2(640.0f, 300.0f); }, true, 1},
      {"free screen, dragged over the upgrade button", Window::Shop, freeScreen, upgrade, true, 1},
  };
  for (const Pointer pointer : {Pointer::Touch, Pointer::Mouse}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(NameOf(pointer)) + " press on " + c.name);
      ASSERT_NO_FATAL_FAILURE(Start(game::EPlatformType::Android));
      // Enough for the upgrade, so a level that stays at 1 means the press did not buy, not that
      // the money was short.
      game::Profile::instance().dollars = 100;
      if (c.open == Window::Shop) game::UIShop::singleton->Open();
      else services->world.Find("Overlay/Settings")->GetComponent<game::UISettings>()->Open();
      Frames(2);
      // Fetched anew for each case, since Start has just rebuilt the game.
      auto* stick = dynamic_cast<engine::Joystick*>(game::ControllerManager::input.get());
      ASSERT_NE(stick, nullptr) << "the phone's controller is the on-screen joystick";

      // Both points are resolved before the press, so nothing the press changes on the overlay can
      // shift the target of the drag.
      const Vec2 from = c.from();
      const Vec2 to = c.to();
      Press(pointer, from);
      Drag(pointer, to);
      // Checked while the pointer is still down, as lifting it ends the drag.
      EXPECT_EQ(stick->isDragging(), c.joystickEngages);
      const engine::Vec3 direction = game::ControllerManager::input->GetDirection();
      EXPECT_EQ(direction == engine::Vec3(0.0f), !c.joystickEngages) << "the avatar's input direction";
      Lift(pointer, to);
      EXPECT_FALSE(stick->isDragging());
      // Read after the lift, once the whole press has been handled.
      EXPECT_EQ(game::Profile::instance().backpackLevel, c.backpackLevelAfter);
    }
  }
}

TEST_F(OverlayPress, AButtonPressClicksOnceWhateverThePointerAndThePlatform) {
  for (const game::EPlatformType platform :
       {game::EPlatformType::Android, game::EPlatformType::IOS, game::EPlatformType::MacOS}) {
    for (const Pointer pointer : {Pointer::Mouse, Pointer::Touch}) {
      SCOPED_TRACE(std::string(engine::EnumName(platform)) + ", " + NameOf(pointer));
      // A fatal assertion inside Start returns only from Start; this wrapper ends the test as
      // well, before the level is used.
      ASSERT_NO_FATAL_FAILURE(Start(platform));
      engine::Object& backdrop = *services->world.Find("Overlay/Settings/Backdrop");
      const Vec2 cog = RectOf("Overlay/Settings/Cog").center();
      Press(pointer, cog);
      // Holding the button for several frames shows that a long press does not repeat the click.
      Frames(3);
      Lift(pointer, cog);
      EXPECT_TRUE(backdrop.activeInHierarchy()) << "the cog opened the settings";
      EXPECT_EQ(ButtonSounds(), 1);

      const Vec2 freeScreen{640.0f, 500.0f};
      services->world.Find("Overlay/Settings")->GetComponent<game::UISettings>()->Close();
      Frames(1);
      // The record is cleared after the window has closed and a frame has passed, so sounds from
      // opening or closing it are not counted against the press on free screen.
      services->audio.ClearPlayed();
      Press(pointer, freeScreen);
      Lift(pointer, freeScreen);
      EXPECT_EQ(ButtonSounds(), 0) << "a press on free screen plays nothing";
    }
  }
}

}  // namespace
