// The interface in a real window (a private Xvfb when there is no display): the money counter,
// an upgrade bought with a click in the shop spot and kept for the next run, and the arrow to the
// truck at the screen's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "GameServices.hpp"
#include "ScreenshotPicture.hpp"
#include "StoredProfile.hpp"
#include "VirtualDisplay.hpp"
#include "WindowHost.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/OverlayDump.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/bottling/BottlePlaceholder.hpp"
#include "game/bottling/Press.hpp"
#include "game/foundation/Profile.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/ui/ArrowPointer.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::LoadPicture;
using testing_support::Picture;

// The coin and the arrow: warm yellow, whatever the shading.
bool Golden(engine::Vec3 colour) { return colour.x > 0.7f && colour.y > 0.5f && colour.x - colour.z > 0.35f; }

// Plays the real game in a window and compares what the interface reports with the pixels of a
// screenshot. A test stores a profile, calls Start to build the window and services and reach the
// level, moves the avatar with PlacePlayer, and then reads objects, rectangles or pictures. Stop
// ends a run the way the game does, saving first, so a test can start again on the same data
// folder. The profile is a single shared instance, so it is forgotten between runs to make the
// next one read the disk.
class UiWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& display = engine::test::VirtualDisplay::Ensure();
    // A skip here leaves root empty, and TearDown still runs; that is why it checks root before
    // removing anything.
    if (!display.available()) GTEST_SKIP() << "no X server for window tests: " << display.reason();
    juiceyard::RegisterAllTypes();
    game::Profile::ForgetInstance();
    root = fs::temp_directory_path() / ("juiceyard-ui-window-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
  }
  void TearDown() override {
    // Comes before the folder is removed, because Stop still writes the profile into it.
    Stop();
    game::Profile::ForgetInstance();
    if (!root.empty() && !std::getenv("JY_KEEP_SHOTS")) fs::remove_all(root);
  }
  void StoreProfile(int dollars, const std::string& hints = "on") {
    testsupport::WriteStoredProfile(root / "data", {{"level", 1}, {"dollars", dollars}}, {{"JuiceYard_Hints", hints}});
  }
  // The window is made first because the services are attached to it, and both are in place before
  // any scene loads. True means that "Level 1" was active after the given number of frames.
  bool Start(int frames) {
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
    return services->scenes.activeSceneName() == "Level 1";
  }
  void RunFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) EXPECT_TRUE(host->RunFrame(*services));
  }
  // The end of a run: the profile saved and written out, the window gone.
  void Stop() {
    // The order matters: the profile goes into the preferences, those are flushed to disk, and the
    // host is detached while both sides still exist. The null checks let TearDown call this again
    // after a test has already stopped.
    if (services && game::Profile::HasInstance()) game::Profile::instance().Save();
    if (services) services->preferences.Flush();
    if (host && services) host->Detach(*services);
    services.reset();
    host.reset();
  }
  // Throws with the path in its message, so a renamed object fails the test by name instead of
  // through a null pointer.
  engine::Object& Get(const std::string& path) {
    engine::Object* found = services->world.Find(path);
    if (!found) throw std::runtime_error("no object at " + path);
    return *found;
  }
  engine::UiRect RectOf(const std::string& path) { return ScreenRectOf(Get(path), services->ui.screenSize()); }
  Picture Screenshot() {
    host->SaveScreenshot(root / "shot.png");
    return LoadPicture(root / "shot.png");
  }
  void PlacePlayer(engine::Vec3 position) {
    game::Player::singleton->transform().SetPosition(position);
    // Gives the game a few frames to respond to the new position before anything is measured.
    RunFrames(5);
  }

  fs::path root;
  juiceyard::Options options;
  // Declared before the services, so that members destroyed in reverse order go the same way as in
  // Stop: services first, then the window.
  std::unique_ptr<juiceyard::WindowHost> host;
  std::unique_ptr<juiceyard::GameServices> services;
  std::string skipReason;
};

TEST_F(UiWindow, TheMoneyCounterShowsTheProfilesDollarsBesideACoin) {
  StoreProfile(37);
  if (!Start(20)) GTEST_SKIP() << skipReason;
  EXPECT_EQ(Get("Overlay/HUD/Money/Dollars").GetComponent<engine::Text>()->text, "37");
  const Picture picture = Screenshot();
  // A screenshot that could not be read has width 0 and no pixels, and At does not check its
  // bounds, so the test must stop here.
  ASSERT_EQ(picture.width, options.width);
  const engine::UiRect coin = RectOf("Overlay/HUD/Money/Coin");
  EXPECT_LT(coin.max().x, options.width * 0.25f) << "top-left";
  // Heights count from the bottom, so the top quarter of the screen is above 0.75.
  EXPECT_GT(coin.min().y, options.height * 0.75f);
  const engine::Vec3 seen = picture.At(coin.center());
  EXPECT_TRUE(Golden(seen)) << seen.x << " " << seen.y << " " << seen.z;
}

// Standing at the press, across and upright: its panel is drawn wholly on the screen where the
// dump's rectangle says (white digits on its dark plate), clear of the money and the cog, and
// the coin shows where the overlay says.
TEST_F(UiWindow, ThePressPanelAndTheHudAreDrawnWhereTheDumpSaysAtBothShapes) {
  for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    // The host is created from these options, so the size has to be set before Start.
    options.width = size.x;
    options.height = size.y;
    StoreProfile(5);
    if (!Start(20)) GTEST_SKIP() << skipReason;
    const std::string press = "Props/Stations/Station Orange/Press";
    PlacePlayer(Get(press).transform().position() + engine::Vec3(0.0f, 0.0f, -1.5f));
    const game::Press& station = *Get(press).GetComponent<game::Press>();
    const engine::Camera* camera = engine::Camera::Main(services->world);
    ASSERT_NE(camera, nullptr);
    // Asks for the label's rectangle through the live camera, so the pixels below are sought where
    // the interface claims the panel is.
    const engine::WorldLabelScreenRect panel = engine::LabelScreenRect(
        *station.textAmount, services->ui, [camera](engine::Vec3 point) { return camera->WorldToScreenPoint(point); });
    ASSERT_TRUE(panel.inside) << panel.rect.position.x << ", " << panel.rect.position.y;
    const Picture picture = Screenshot();
    ASSERT_EQ(picture.width, size.x);
    int white = 0, dark = 0;
    // Two pixels are left out on every side, so a blended edge or the scene behind it does not
    // count.
    for (int y = static_cast<int>(panel.rect.min().y) + 2; y < static_cast<int>(panel.rect.max().y) - 2; ++y) {
      for (int x = static_cast<int>(panel.rect.min().x) + 2; x < static_cast<int>(panel.rect.max().x) - 2; ++x) {
        const engine::Vec3 seen = picture.At(x, y);
        white += seen.x > 0.9f && seen.y > 0.9f && seen.z > 0.9f;
        // The three channels together stay under 1.2, an average below 0.4 each.
        dark += seen.x + seen.y + seen.z < 1.2f;
      }
    }
    EXPECT_GT(white, 20) << "the digits";
    EXPECT_GT(dark, 100) << "the plate";
    for (const char* hud : {"Overlay/HUD/Money", "Overlay/Settings/Cog"}) {
      const engine::UiRect rect = RectOf(hud);
      // Two rectangles are apart when one ends before the other begins on at least one axis; edges
      // that just touch count as apart.
      const bool apart = rect.max().x <= panel.rect.min().x || panel.rect.max().x <= rect.min().x ||
                         rect.max().y <= panel.rect.min().y || panel.rect.max().y <= rect.min().y;
      EXPECT_TRUE(apart) << hud;
    }
    const engine::Vec3 coin = picture.At(RectOf("Overlay/HUD/Money/Coin").center());
    EXPECT_TRUE(Golden(coin)) << coin.x << " " << coin.y << " " << coin.z;

    // On the truck's pad the order board's cream plate is wholly on the screen.
    PlacePlayer(Get("Props/Truck/Drop Off Area").transform().position());
    const engine::WorldLabel& line = *Get("Props/Order Board/Board/Single/Line One").GetComponent<engine::WorldLabel>();
    const engine::WorldLabelScreenRect board = engine::LabelScreenRect(
        line, services->ui, [camera](engine::Vec3 point) { return camera->WorldToScreenPoint(point); });
    ASSERT_TRUE(board.inside) << board.rect.position.x << "+" << board.rect.size.x;
    const Picture atPad = Screenshot();
    int cream = 0;
    for (int y = static_cast<int>(board.rect.min().y) + 2; y < static_cast<int>(board.rect.max().y) - 2; ++y) {
      for (int x = static_cast<int>(board.rect.min().x) + 2; x < static_cast<int>(board.rect.max().x) - 2; ++x) {
        const engine::Vec3 seen = atPad.At(x, y);
        // The upper limit on blue keeps pure white out: white has 1.0 there, cream stays below
        // 0.96.
        cream += seen.x > 0.93f && seen.y > 0.9f && seen.z > 0.8f && seen.z < 0.96f;
      }
    }
    // At least three tenths of the rectangle must be plate: one of 200 by 100 needs more than 6000
    // cream pixels.
    EXPECT_GT(cream, static_cast<int>(board.rect.size.x * board.rect.size.y * 0.3f)) << "the board's plate";
    // The next shape needs a window of its own, so this run is ended inside the loop and its
    // profile forgotten.
    Stop();
    game::Profile::ForgetInstance();
  }
}

TEST_F(UiWindow, AClickInTheShopSpotBuysTheUpgradeAndTheNextRunStartsWithIt) {
  StoreProfile(50);
  if (!Start(20)) GTEST_SKIP() << skipReason;
  PlacePlayer(Get("Props/Shop Spot").transform().position());
  ASSERT_TRUE(Get("Overlay/Shop/Window").activeInHierarchy()) << "standing in the spot opens the window";
  const engine::Vec2 centre = RectOf("Overlay/Shop/Window/Upgrades/Upgrade").center();
  services->input.QueueMouseButton(0, true, centre);
  RunFrames(1);
  // Press and release are queued in separate frames, so the interface sees the button held and
  // then let go.
  services->input.QueueMouseButton(0, false, centre);
  RunFrames(2);
  // The 50 stored dollars are all spent, the level rises from 1 to 2, and the label already shows
  // the next price.
  EXPECT_EQ(game::Profile::instance().dollars, 0);
  EXPECT_EQ(game::Profile::instance().backpackLevel, 2);
  EXPECT_EQ(Get("Overlay/Shop/Window/Upgrades/Upgrade/Cost").GetComponent<engine::Text>()->text, "100");
  Stop();

  // Without this the values below could come from memory; now they must come from what Stop wrote,
  // as no new profile is stored.
  game::Profile::ForgetInstance();
  ASSERT_TRUE(Start(20));
  EXPECT_EQ(game::Profile::instance().dollars, 0);
  EXPECT_EQ(game::Profile::instance().backpackLevel, 2);
  EXPECT_EQ(game::Player::singleton->backpack->currentBoxes.size(), 2u);
  EXPECT_EQ(Get("Overlay/HUD/Money/Dollars").GetComponent<engine::Text>()->text, "0");
}

TEST_F(UiWindow, WhileBottlesAreCarriedTheArrowAtTheEdgePointsToTheTruckOffScreen) {
  // Without hints: with them the arrow shows the way to the guide's target instead.
  StoreProfile(0, "off");
  if (!Start(20)) GTEST_SKIP() << skipReason;
  PlacePlayer({-11.0f, 0.0f, -4.0f});  // far enough that the wide lens leaves the truck out
  auto* slot = Get("Player").GetComponentInChildren<game::BottlePlaceholder>(true);
  ASSERT_NE(slot, nullptr);
  slot->type = game::EFruitType::Orange;  // a bottle on its way to the avatar
  RunFrames(3);
  const engine::Image& arrow = *game::ArrowPointer::singleton->image;
  ASSERT_TRUE(arrow.enabled);
  const engine::Vec2 at = RectOf("Overlay/Arrow").center();
  // The arrow's rectangle reaches 45% of the screen to each side of the centre. On a 1280 wide
  // screen that is 576, so an arrow at x 1216 gives 1.0. The larger of the two ratios is 1 on the
  // border, less inside and more outside.
  const float fromCentreX = std::abs(at.x - options.width * 0.5f) / (options.width * 0.45f);
  const float fromCentreY = std::abs(at.y - options.height * 0.5f) / (options.height * 0.45f);
  EXPECT_NEAR(std::max(fromCentreX, fromCentreY), 1.0f, 0.01f) << "on the rectangle's border at " << at.x << ", " << at.y;
  EXPECT_GT(at.x, options.width * 0.5f) << "the truck lies to the right";
  const engine::Vec3 seen = Screenshot().At(at);
  EXPECT_TRUE(Golden(seen)) << "the arrow is drawn: " << seen.x << " " << seen.y << " " << seen.z;

  // Emptying the slot in the same run shows that the arrow follows what is carried now and does
  // not stay on once shown.
  slot->type = game::EFruitType::Empty;
  RunFrames(3);
  EXPECT_FALSE(arrow.enabled) << "nothing carried, no arrow";
}

}  // namespace
