// Keyboard and joystick directions and clicks, and the platform's choice of controller.
#include <cmath>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "PlayerTestWorld.hpp"
#include "game/foundation/BuildManager.hpp"
#include "game/player/ControllerManager.hpp"
#include "game/player/Keyboard.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/VariableJoystick.hpp"

namespace {

using engine::Key;
using engine::Vec3;
using game::EControllerType;
using game::EPlatformType;
using testing_support::PlayerTestWorld;

// Compares each axis within 1e-5, since normalised directions are rarely exact in floats; the
// label tells which case of a loop failed.
void ExpectVec(const Vec3& actual, const Vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// The two axes settle opposite keys differently: A with D gives x = -1, while W with S gives z =
// 0. Diagonals keep both whole axes, so W with D is (1, 0, 1), about 1.41 long, and a reader that
// needs length one must normalise it.
TEST(KeyboardController, HeldKeysGiveUnscaledAxesWithLeftWinningAndUpDownCancelling) {
  struct Case {
    std::initializer_list<Key> keys;
    Vec3 expected;
  };
  // The mixed rows show that letters and arrows feed the same axis: Up with S cancels just as W
  // with S does, and W with Up stays at 1 instead of adding up to 2.
  const Case cases[] = {
      {{}, {0, 0, 0}},
      {{Key::W}, {0, 0, 1}},
      {{Key::S}, {0, 0, -1}},
      {{Key::A}, {-1, 0, 0}},
      {{Key::D}, {1, 0, 0}},
      {{Key::W, Key::D}, {1, 0, 1}},
      {{Key::W, Key::S}, {0, 0, 0}},
      {{Key::A, Key::D}, {-1, 0, 0}},
      {{Key::S, Key::A}, {-1, 0, -1}},
      {{Key::Up, Key::Right}, {1, 0, 1}},
      {{Key::Down, Key::Left}, {-1, 0, -1}},
      {{Key::Up, Key::S}, {0, 0, 0}},
      {{Key::Left, Key::D}, {-1, 0, 0}},
      {{Key::W, Key::Up}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    // A new world for each row, so keys held in one case can't leak into the next; no key is
    // released here.
    PlayerTestWorld t("keyboard-direction");
    auto& keyboard = t.world().CreateObject("Keys").AddComponent<game::Keyboard>();
    std::string label;
    for (Key key : c.keys) {
      t.input->QueueKey(key, true);
      label += std::string(engine::KeyName(key)) + " ";
    }
    // Queued events reach the controller only when a frame runs, so each check in these tests
    // comes after one.
    t.Frames(1);
    ExpectVec(keyboard.GetDirection(), c.expected, "held: " + label);
    EXPECT_EQ(keyboard.Type(), EControllerType::Keyboard);
  }
}

TEST(KeyboardController, ClickIsTrueOnlyInTheFrameThePrimaryButtonGoesDown) {
  PlayerTestWorld t("keyboard-click");
  auto& keyboard = t.world().CreateObject("Keys").AddComponent<game::Keyboard>();
  // The right button is never released, so the later clicks also show that a held secondary button
  // doesn't block the primary one.
  t.input->QueueMouseButton(engine::kMouseRight, true, {10, 10});
  t.Frames(1);
  EXPECT_FALSE(keyboard.IsClickButtonPressed()) << "only the primary button clicks";
  t.input->QueueMouseButton(engine::kMouseLeft, true, {10, 10});
  t.Frames(1);
  EXPECT_TRUE(keyboard.IsClickButtonPressed());
  t.Frames(1);
  EXPECT_FALSE(keyboard.IsClickButtonPressed()) << "still held, no longer new";
  t.Frames(3);
  EXPECT_FALSE(keyboard.IsClickButtonPressed());
  t.input->QueueMouseButton(engine::kMouseLeft, false, {10, 10});
  // The release gets a frame of its own, so the next press is clearly a new one and not a button
  // that stayed down.
  t.Frames(1);
  t.input->QueueMouseButton(engine::kMouseLeft, true, {10, 10});
  t.Frames(1);
  EXPECT_TRUE(keyboard.IsClickButtonPressed()) << "a second click";
}

TEST(KeyboardController, AGamepadStickSteersByItsDirectionOnlyWhileNoKeyIsHeld) {
  PlayerTestWorld t("keyboard-stick");
  auto& keyboard = t.world().CreateObject("Keys").AddComponent<game::Keyboard>();
  t.input->QueueGamepadConnected(true);
  // This deflection is about 1.27 long. Scaled to length one it gives about 0.71 on x and on z,
  // which the checks below pin down by length, equality and sign.
  t.input->QueueGamepadStick({0.9f, 0.9f});
  t.Frames(1);
  const Vec3 stick = keyboard.GetDirection();
  EXPECT_NEAR(glm::length(stick), 1.0f, 1e-5f) << "the stick sets the direction, not the speed";
  EXPECT_NEAR(stick.x, stick.z, 1e-5f);
  EXPECT_GT(stick.x, 0.0f);
  EXPECT_EQ(stick.y, 0.0f);

  // The stick is still pushed up and right here. The result is exactly -1 on x with nothing on z,
  // so the key replaces the stick and is not blended with it.
  t.input->QueueKey(Key::A, true);
  t.Frames(1);
  ExpectVec(keyboard.GetDirection(), {-1, 0, 0}, "a held key wins over the stick");

  t.input->QueueKey(Key::A, false);
  // The stick is centred along with the key's release; otherwise it would take over again and the
  // direction would not be zero.
  t.input->QueueGamepadStick({0.0f, 0.0f});
  t.Frames(1);
  ExpectVec(keyboard.GetDirection(), {0, 0, 0}, "stick at rest, no key");
}

// Sets up a floating stick with round numbers, so that a finger's offset in pixels divided by 100
// is the deflection the tests reason about.
class JoystickController : public ::testing::Test {
 protected:
  void SetUp() override {
    t.input->SetScreenSize({1280, 720});
    joystick = &t.world().CreateObject("Stick").AddComponent<game::VariableJoystick>();
    joystick->mode = engine::JoystickMode::Floating;
    joystick->handleRange = 1.0f;
    // With the radius of 100 this puts the edge of the dead zone 10 pixels from where the finger
    // landed.
    joystick->deadZone = 0.1f;
    joystick->radius = 100.0f;
    // Covers the screen from corner to corner in fractions of its size, so the start point below
    // is sure to lie inside.
    joystick->activationArea = {{0.0f, 0.0f}, {1.0f, 1.0f}};
  }

  PlayerTestWorld t{"joystick"};
  // Points at a component that lives in the fixture's world. SetUp sets it again for each test,
  // and nothing here may delete it.
  game::VariableJoystick* joystick = nullptr;
  // Half of the 1280 pixel width, with enough room on all sides for the 60 pixel moves.
  const engine::Vec2 start{640.0f, 200.0f};
};

TEST_F(JoystickController, JustBeyondTheDeadZoneUpRightGivesLengthOneAt45DegreesAndZeroWhenReleased) {
  t.input->QueueTouch(0, engine::TouchPhase::Began, start);
  t.Frames(1);
  ExpectVec(joystick->GetDirection(), {0, 0, 0}, "a floating stick starts centred under the finger");
  // An offset of 7.8 on both axes is about 11.03 pixels long, just past the edge of 10. The
  // direction still comes out at full length, so the deflection decides whether to steer, not how
  // fast.
  t.input->QueueTouch(0, engine::TouchPhase::Moved, start + engine::Vec2(7.8f, 7.8f));  // deflection 0.11
  t.Frames(1);
  const Vec3 direction = joystick->GetDirection();
  EXPECT_NEAR(glm::length(direction), 1.0f, 1e-5f);
  // atan2 takes x before z, so the angle is measured from +z towards +x and 0 would be straight
  // ahead.
  EXPECT_NEAR(std::atan2(direction.x, direction.z) / engine::kDegToRad, 45.0f, 1e-3f);
  EXPECT_EQ(direction.y, 0.0f);
  EXPECT_EQ(joystick->Type(), EControllerType::Joystick);

  // 6 on both axes is about 8.5 pixels. The distance is taken from where the finger landed, not
  // from its last position, so moving back inside stops the avatar.
  t.input->QueueTouch(0, engine::TouchPhase::Moved, start + engine::Vec2(6.0f, 6.0f));  // 0.085, inside
  t.Frames(1);
  ExpectVec(joystick->GetDirection(), {0, 0, 0}, "inside the dead zone");

  // A smaller y on the screen steers towards -z. The deflection is 0.6, yet the result is a full
  // -1.
  t.input->QueueTouch(0, engine::TouchPhase::Moved, start + engine::Vec2(0.0f, -60.0f));
  t.Frames(1);
  ExpectVec(joystick->GetDirection(), {0, 0, -1}, "down");

  t.input->QueueTouch(0, engine::TouchPhase::Ended, start + engine::Vec2(0.0f, -60.0f));
  t.Frames(2);
  ExpectVec(joystick->GetDirection(), {0, 0, 0}, "released");
}

TEST_F(JoystickController, AGamepadStickSteersWhileTheOnScreenStickRests) {
  t.input->QueueGamepadConnected(true);
  t.input->QueueGamepadStick({-0.6f, 0.0f});
  t.Frames(1);
  ExpectVec(joystick->GetDirection(), {-1, 0, 0}, "the stick sets the direction, not the speed");
  // The finger lands in one frame and moves in the next, since a floating stick takes its centre
  // from the landing point. The game controller's stick stays pushed left throughout, so the last
  // check shows it being overruled.
  t.input->QueueTouch(0, engine::TouchPhase::Began, start);
  t.Frames(1);
  t.input->QueueTouch(0, engine::TouchPhase::Moved, start + engine::Vec2(0.0f, 60.0f));
  t.Frames(1);
  ExpectVec(joystick->GetDirection(), {0, 0, 1}, "a finger on the screen wins");
}

// Walks through the order of precedence by adding one source at a time: finger first, then keys,
// then the game controller's stick. Unlike the keyboard controller, this one scales a diagonal of
// keys to length one.
TEST_F(JoystickController, SteeringKeysSteerAtLengthOneWhileTheStickRestsAndAFingerWins) {
  t.input->QueueKey(Key::W, true);
  t.input->QueueKey(Key::D, true);
  t.Frames(1);
  const Vec3 diagonal = joystick->GetDirection();
  EXPECT_NEAR(glm::length(diagonal), 1.0f, 1e-5f) << "keys set the direction, not the speed";
  EXPECT_NEAR(diagonal.x, diagonal.z, 1e-5f);
  EXPECT_GT(diagonal.x, 0.0f);
  // Releases and the new press are queued together and take effect in one frame, so no W or D is
  // left to bend the result.
  t.input->QueueKey(Key::W, false);
  t.input->QueueKey(Key::D, false);
  t.input->QueueKey(Key::Left, true);
  t.Frames(1);
  ExpectVec(joystick->GetDirection(), {-1, 0, 0}, "the arrows steer too");

  // The stick points up while Left is still held, so the two sources disagree and the winner is
  // visible in the result.
  t.input->QueueGamepadConnected(true);
  t.input->QueueGamepadStick({0.0f, 0.8f});
  t.Frames(1);
  ExpectVec(joystick->GetDirection(), {-1, 0, 0}, "a held key wins over a game controller's stick");

  t.input->QueueTouch(0, engine::TouchPhase::Began, start);
  t.Frames(1);
  t.input->QueueTouch(0, engine::TouchPhase::Moved, start + engine::Vec2(0.0f, -60.0f));
  t.Frames(1);
  ExpectVec(joystick->GetDirection(), {0, 0, -1}, "a finger on the screen wins over the keys");

  // Nothing is queued for the game controller here. Its stick has been up since it was last set,
  // and it shows through once the finger and the key are gone.
  t.input->QueueTouch(0, engine::TouchPhase::Ended, start + engine::Vec2(0.0f, -60.0f));
  t.input->QueueKey(Key::Left, false);
  t.Frames(2);
  ExpectVec(joystick->GetDirection(), {0, 0, 1}, "no key, no finger: the game controller's stick");
}

TEST_F(JoystickController, ClickIsTrueWhileTheFirstTouchBeganThisFrame) {
  EXPECT_FALSE(joystick->IsClickButtonPressed()) << "no finger";
  // The touch ids 3 and 4 show that the first touch is the one that came first, not the one with
  // id 0.
  t.input->QueueTouch(3, engine::TouchPhase::Began, start);
  t.Frames(1);
  EXPECT_TRUE(joystick->IsClickButtonPressed());
  t.Frames(1);
  EXPECT_FALSE(joystick->IsClickButtonPressed()) << "the finger stays, the click is over";
  // The first finger is still down, so this touch is the second one even though it began in this
  // frame.
  t.input->QueueTouch(4, engine::TouchPhase::Began, start + engine::Vec2(300, 0));
  t.Frames(1);
  EXPECT_FALSE(joystick->IsClickButtonPressed()) << "only the first touch counts";
}

TEST(ControllerManager, SpawnsTheJoystickOnPhonesAndTheKeyboardOnDesktopUnderTheParent) {
  const char* scene = R"({"objects": [
    {"name": "Templates", "active": false, "children": [
      {"name": "Keys", "position": [1, 2, 3], "components": [{"type": "Keyboard"}]},
      {"name": "Stick", "position": [4, 5, 6], "components": [{"type": "VariableJoystick", "mode": "Floating"}]}]},
    {"name": "Canvas", "position": [10, 0, 0]},
    {"name": "Controllers", "components": [
      {"type": "ControllerManager", "controllers": ["Templates/Keys", "Templates/Stick"], "parent": "Canvas#Transform"}]}]})";
  struct Case {
    EPlatformType platform;
    EControllerType expected;
    const char* copy;
    Vec3 position;
  };
  // The expected positions are the canvas position plus the template's own: 10 + 4 = 14 for the
  // stick and 10 + 1 = 11 for the keys. The copies are looked up under the template's plain name.
  const Case cases[] = {
      {EPlatformType::Android, EControllerType::Joystick, "Canvas/Stick", {14, 5, 6}},
      {EPlatformType::IOS, EControllerType::Joystick, "Canvas/Stick", {14, 5, 6}},
      {EPlatformType::MacOS, EControllerType::Keyboard, "Canvas/Keys", {11, 2, 3}},
  };
  for (const Case& c : cases) {
    PlayerTestWorld t("controller-manager");
    // Must come before the scene is loaded: the controller is expected right after loading, with
    // no frame run in between.
    game::BuildManager::targetPlatform = c.platform;
    ASSERT_TRUE(t.LoadScene("Test", engine::Json::parse(scene)));
    const std::string label(engine::EnumName(c.platform));
    ASSERT_TRUE(game::ControllerManager::input) << label;
    EXPECT_EQ(game::ControllerManager::input->Type(), c.expected) << label;
    engine::Object& copy = t.Get(c.copy);
    // The shared input has to be the copy under the canvas and not the template it was made from.
    EXPECT_EQ(copy.GetComponent<game::IInputController>(), game::ControllerManager::input.get()) << label;
    ExpectVec(copy.transform().position(), c.position, label + ": keeps its local placement under the parent");
    // The template sits under an inactive parent, while the copy has to be active in its new
    // place.
    EXPECT_TRUE(copy.activeInHierarchy()) << label;
  }
}

TEST(ControllerManager, GetByTypeFindsTheFirstTemplateOfTheKindOrNothing) {
  PlayerTestWorld t("controller-get-by-type");
  ASSERT_TRUE(t.LoadScene("Test", engine::Json::parse(R"({"objects": [
    {"name": "Templates", "active": false, "children": [
      {"name": "Plain"},
      {"name": "Keys A", "components": [{"type": "Keyboard"}]},
      {"name": "Keys B", "components": [{"type": "Keyboard"}]}]},
    {"name": "Manager", "active": false, "components": [
      {"type": "ControllerManager", "controllers": ["Templates/Plain", "Templates/Keys A", "Templates/Keys B"]}]}]})")));
  // The manager is inactive, and the lookup is called on it directly. The Plain entry has no
  // controller, so the search must step over it; of the two keyboards the first in list order is
  // returned.
  engine::Object& manager = t.Get("Manager");
  const auto* controllers = manager.GetComponent<game::ControllerManager>();
  EXPECT_EQ(controllers->GetByType(EControllerType::Keyboard).get(), &t.Get("Templates/Keys A"));
  EXPECT_FALSE(controllers->GetByType(EControllerType::Joystick));
}

// The platform calls for a joystick but only a keyboard is listed. The keyboard is not used in its
// place: the shared input stays empty, and the warning names both the missing kind and the object
// to correct.
TEST(ControllerManager, APlatformWithoutItsTemplateSaysSoAndLeavesNoController) {
  PlayerTestWorld t("controller-missing");
  game::BuildManager::targetPlatform = EPlatformType::IOS;
  ASSERT_TRUE(t.LoadScene("Test", engine::Json::parse(R"({"objects": [
    {"name": "Templates", "active": false, "children": [{"name": "Keys", "components": [{"type": "Keyboard"}]}]},
    {"name": "Controllers", "components": [{"type": "ControllerManager", "controllers": ["Templates/Keys"]}]}]})")));
  EXPECT_FALSE(game::ControllerManager::input);
  // Stops here when there is no warning, because back() on an empty list is undefined.
  ASSERT_FALSE(t.game.warnings.empty());
  EXPECT_NE(t.game.warnings.back().find("Joystick"), std::string::npos) << t.game.warnings.back();
  EXPECT_NE(t.game.warnings.back().find("Controllers"), std::string::npos) << t.game.warnings.back();
}


// A controller that steers along +x until told to rest and counts how often it is asked.
class CountingController : public engine::Component, public game::IInputController {
 public:
  Vec3 GetDirection() const override {
    ++asked;
    return resting ? Vec3(0.0f) : Vec3(1, 0, 0);
  }
  EControllerType Type() const override { return EControllerType::Keyboard; }
  bool IsClickButtonPressed() const override { return false; }
  // This name is what the scene text below uses as the component's type, so the two must match.
  static void Describe(engine::TypeBuilder<CountingController>& type) { type.Name("CountingController"); }

  // Mutable because GetDirection is const and still has to count its calls.
  mutable int asked = 0;
  bool resting = false;
};

TEST(ControllerManager, ReadsTheControllerOnceAFrameForEveryReaderAndStepOfIt) {
  // A function's static is initialised once per process, so repeating the test doesn't register
  // the type twice. The comma only turns the call into a value to store.
  static const bool registered = (engine::TypeRegistry::Global().Register<CountingController>(), true);
  (void)registered;
  PlayerTestWorld t("controller-steering");
  game::BuildManager::targetPlatform = EPlatformType::MacOS;
  ASSERT_TRUE(t.LoadScene("Test", engine::Json::parse(R"({"objects": [
    {"name": "Templates", "active": false, "children": [{"name": "Counting", "components": [{"type": "CountingController"}]}]},
    {"name": "Controllers", "components": [{"type": "ControllerManager", "controllers": ["Templates/Counting"]}]},
    {"name": "Avatar", "components": [{"type": "PlayerController"}]}]})")));
  // The cast reaches the counter of the spawned copy; the template's own counter would tell
  // nothing about who is read.
  auto* counting = dynamic_cast<CountingController*>(game::ControllerManager::input.get());
  ASSERT_NE(counting, nullptr);
  auto& avatar = *t.Get("Avatar").GetComponent<game::PlayerController>();

  // Drops whatever reads happened during loading, so only the frames below are counted.
  counting->asked = 0;
  // Three physics steps a frame, each asking as the avatar and as the interaction and fruit do.
  constexpr int kFrames = 4;
  for (int frame = 0; frame < kFrames; ++frame) {
    // One frame as long as three fixed steps. With the two calls after it, a controller read on
    // each request would be asked far more than once per frame.
    t.Frames(1, 3 * t.world().time().fixedDeltaTime);
    EXPECT_TRUE(avatar.IsMoving());
    EXPECT_TRUE(avatar.IsMoving());
  }
  EXPECT_EQ(counting->asked, kFrames) << "one read a frame, whoever asks";
  EXPECT_EQ(avatar.state, game::EPlayerState::Run);
  EXPECT_GT(t.Get("Avatar").transform().position().x, 0.0f) << "the avatar steers by the sample";

  // Changes the controller without running a frame, so the answer still comes from the sample
  // already taken.
  counting->resting = true;
  EXPECT_TRUE(avatar.IsMoving()) << "a frame's sample holds for the whole frame";
  t.Step();
  EXPECT_FALSE(avatar.IsMoving()) << "the next frame reads the controller again";
  EXPECT_EQ(avatar.state, game::EPlayerState::Idle);

  // Gets the avatar moving again, so that the false after the destruction can't be left over from
  // the rest before it.
  counting->resting = false;
  t.Step();
  ASSERT_TRUE(avatar.IsMoving());
  // No frame runs between this and the check, so the stored sample must be dropped at once and not
  // at the next read.
  t.world().Destroy(counting->object());
  EXPECT_FALSE(avatar.IsMoving()) << "the sample lapses with its controller";
}

}  // namespace
