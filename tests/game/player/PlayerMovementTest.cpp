// The avatar's steering, its state on every physics step, its animation parameters and the
// camera that follows it.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "AvatarScene.hpp"
#include "PlayerTestWorld.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/foundation/BuildManager.hpp"
#include "game/foundation/Level.hpp"
#include "game/orchard/Bush.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerAnimation.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/PlayerLook.hpp"

namespace {

using engine::Key;
using engine::Vec3;
using game::EPlayerState;
using testing_support::PlayerTestWorld;

// Heading of the avatar's forward in degrees, 0 along +z, 90 along +x.
float Heading(const engine::Transform& transform) {
  // The arguments are x first and z second, which makes the angle grow from +z towards +x: forward
  // (1, 0, 0) gives 90. The result runs from -180 to 180, and facing straight back may give either
  // end, so a check for that has to use the absolute value.
  const Vec3 forward = transform.forward();
  return std::atan2(forward.x, forward.z) / engine::kDegToRad;
}

class Avatar : public ::testing::Test {
 protected:
  void SetUp() override {
    // The platform is static and outlives a test, so it is set here instead of being taken over
    // from whichever test ran before.
    game::BuildManager::targetPlatform = game::EPlatformType::MacOS;
    ASSERT_TRUE(t.LoadScene("Test", testing_support::AvatarScene()));
    player = game::Player::singleton.get();
    ASSERT_NE(player, nullptr);
    controller = player->controller.get();
    ASSERT_NE(controller, nullptr);
    // A frame of zero length runs onBegin without a physics step, so the avatar is still at its
    // starting place when a test begins.
    t.Frames(1, 0.0f);  // onBegin
  }

  // A key stays down over the following steps until it is queued again with down set to false.
  void Hold(std::initializer_list<Key> keys, bool down = true) {
    for (Key key : keys) t.input->QueueKey(key, down);
  }
  engine::Transform& body() { return player->transform(); }
  // Claims a carry-box slot (or frees it); the rack follows in the next frame.
  void ShowCarryBox(bool shown) {
    player->carryBox->placeholders.at(0)->type = shown ? game::EFruitType::Apple : game::EFruitType::Empty;
    t.Frames(1, 0.0f);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(t.Get("Player/CarryBox/Box").activeSelf(), shown);
  }

  PlayerTestWorld t{"avatar"};
  game::Player* player = nullptr;
  game::PlayerController* controller = nullptr;
};

TEST_F(Avatar, EachStepMovesMovementSpeedTimesTheStepAlongTheFacing) {
  EXPECT_EQ(controller->movementSpeed, 4.0f);
  Hold({Key::W});
  for (int step = 1; step <= 5; ++step) {
    const Vec3 before = body().position();
    t.Step();
    // 4 units per second over a step of 0.02 s is 0.08, and five such steps add up to the 0.4
    // checked below.
    EXPECT_NEAR(glm::distance(body().position(), before), 0.08f, 1e-5f) << "step " << step;
  }
  EXPECT_NEAR(body().position().z, 0.4f, 1e-4f);
  EXPECT_NEAR(body().position().x, 0.0f, 1e-6f);
  EXPECT_EQ(controller->state, EPlayerState::Run);
  Hold({Key::W}, false);
  t.Step();
  EXPECT_EQ(controller->state, EPlayerState::Idle);
  EXPECT_NEAR(body().position().z, 0.4f, 1e-4f) << "no input, no movement";
}

TEST_F(Avatar, TurningClosesFifteenPercentOfTheAnglePerStepAndNeverOvershoots) {
  Hold({Key::D});
  t.Step();
  // The way from 0 to 90 degrees is closed by 15 percent: 90 * 0.15 = 13.5. The next step closes
  // 15 percent of the remaining 76.5 and reaches 24.975.
  EXPECT_NEAR(Heading(body()), 13.5f, 1e-3f);
  const Vec3 forward = body().forward();
  // The turn comes before the move within a step. At 13.5 degrees the first step goes about 0.019
  // along x and 0.078 along z; moving first would give 0 and 0.08.
  EXPECT_NEAR(body().position().x, 0.08f * forward.x, 1e-5f) << "moves along the facing after the turn";
  EXPECT_NEAR(body().position().z, 0.08f * forward.z, 1e-5f);
  float previous = Heading(body());
  for (int step = 2; step <= 120; ++step) {
    t.Step();
    const float heading = Heading(body());
    ASSERT_GE(heading, previous - 1e-4f) << "step " << step;
    ASSERT_LE(heading, 90.0f + 1e-3f) << "step " << step;
    // What is left of the angle shrinks to 85 percent on each step, so the heading nears 90
    // without passing it. After 120 steps the rest is far below the 0.01 allowed at the end.
    EXPECT_NEAR(90.0f - heading, (90.0f - previous) * 0.85f, 0.02f) << "step " << step;
    previous = heading;
  }
  EXPECT_NEAR(previous, 90.0f, 0.01f);
  EXPECT_NEAR(body().up().y, 1.0f, 1e-5f) << "stays upright";
}

TEST_F(Avatar, ADiagonalTurnsTowards45DegreesAtTheSameSpeed) {
  Hold({Key::W, Key::D});
  for (int step = 0; step < 150; ++step) {
    const Vec3 before = body().position();
    t.Step();
    // Two keys together must not add up: a step along both axes at full speed would be about 0.113
    // long instead of 0.08.
    ASSERT_NEAR(glm::distance(body().position(), before), 0.08f, 1e-5f) << "step " << step;
  }
  EXPECT_NEAR(Heading(body()), 45.0f, 0.01f);
}

TEST_F(Avatar, OnceTheLevelIsCompleteItFacesTheCameraAndIgnoresInput) {
  Hold({Key::W});
  t.Step(3);
  // W is still held from here on, so standing still has to come from the completed level and not
  // from a lack of input.
  game::Level::singleton->isCompleted = true;
  const Vec3 stopped = body().position();
  for (int step = 0; step < 10; ++step) {
    t.Step();
    ASSERT_EQ(controller->state, EPlayerState::Victory);
  }
  // Ten steps of the steering turn would leave about 35 of 180 degrees open. The heading check
  // after this one allows almost nothing, so the turn to the camera cannot be that gradual one.
  EXPECT_NEAR(glm::distance(body().position(), stopped), 0.0f, 1e-6f);
  // The camera is at z = -8, straight behind the avatar.
  EXPECT_NEAR(std::abs(Heading(body())), 180.0f, 1e-3f);
  // The desktop offset puts the camera 6 above the avatar. Looking straight at it would tip the
  // body back, so the direction has to be levelled first.
  EXPECT_NEAR(body().up().y, 1.0f, 1e-5f);
}

TEST_F(Avatar, StandingStillTheStateFollowsBottlesAndTheTargetBush) {
  engine::Object& bushObject = t.Get("Bush");
  game::Bush* bush = bushObject.GetComponent<game::Bush>();
  struct Case {
    const char* name;
    bool target;
    bool bottles;
    bool fruitLeft;
    EPlayerState expected;
  };
  // Bottles decide first: with them the state is HoldIdle whatever the target. Without them a bush
  // with fruit gives Hit, and the rest is Idle. The bare bush has to stay the last row, because
  // its fruit is detached and not put back for a later row.
  const Case cases[] = {
      {"no target", false, false, true, EPlayerState::Idle},
      {"no target, bottles", false, true, true, EPlayerState::HoldIdle},
      {"bush with fruit", true, false, true, EPlayerState::Hit},
      {"bush with fruit, bottles", true, true, true, EPlayerState::HoldIdle},
      {"bare bush", true, false, false, EPlayerState::Idle},
  };
  for (const Case& c : cases) {
    // Undoes the turn of an earlier row, so the heading checked below comes from this row's single
    // step.
    body().SetRotation(engine::IdentityRotation());
    controller->targetBush = c.target ? engine::Handle<game::Bush>(bush) : nullptr;
    ShowCarryBox(c.bottles);
    if (!c.fruitLeft) {
      for (engine::Object* fruit : std::vector<engine::Object*>(t.Get("Bush/Fruits").children())) fruit->SetParent(nullptr);
    }
    t.Step();
    EXPECT_EQ(controller->state, c.expected) << c.name;
    EXPECT_EQ(controller->CanAttack(), c.expected == EPlayerState::Hit) << c.name;
    if (c.expected == EPlayerState::Hit) {
      // From the origin the bush lies along +x, which is 90 degrees. It is reached in one step,
      // where the steering turn would have got only to 13.5.
      EXPECT_NEAR(Heading(body()), 90.0f, 1e-3f) << "faces the bush at (3, 0, 0)";
    }
  }
}

TEST_F(Avatar, ADestroyedTargetBushCountsAsNone) {
  controller->targetBush = t.Get("Bush").GetComponent<game::Bush>();
  t.Step();
  ASSERT_EQ(controller->state, EPlayerState::Hit);
  // targetBush is not cleared by the test; the handle itself has to read as empty once the bush is
  // destroyed.
  t.world().Destroy(t.Get("Bush"));
  t.Step();
  EXPECT_EQ(controller->state, EPlayerState::Idle);
  EXPECT_FALSE(controller->CanAttack());
}

TEST_F(Avatar, SteeringWithBottlesIsHoldRun) {
  ShowCarryBox(true);
  // The bush still has its fruit, so without bottles a standing avatar would be in Hit. That makes
  // the last check meaningful: A is still held, and Run has to win.
  controller->targetBush = t.Get("Bush").GetComponent<game::Bush>();
  Hold({Key::A});
  t.Step();
  EXPECT_EQ(controller->state, EPlayerState::HoldRun);
  ShowCarryBox(false);
  t.Step();
  EXPECT_EQ(controller->state, EPlayerState::Run) << "steering wins over striking";
}

TEST_F(Avatar, AnimationParametersMirrorTheState) {
  auto* animator = player->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  const char* parameters[] = {"Run", "Hit", "Hold Idle", "Hold Run", "Victory"};
  struct Case {
    EPlayerState state;
    const char* onlyTrue;
  };
  const Case cases[] = {{EPlayerState::Idle, nullptr},         {EPlayerState::Run, "Run"},
                        {EPlayerState::Hit, "Hit"},            {EPlayerState::HoldIdle, "Hold Idle"},
                        {EPlayerState::HoldRun, "Hold Run"},   {EPlayerState::Victory, "Victory"},
                        {EPlayerState::Idle, nullptr}};
  // The cases run on one animator without a reload, so each also checks that the parameter of the
  // case before was cleared. The closing Idle does this for Victory.
  for (const Case& c : cases) {
    controller->state = c.state;
    t.Frames(1, 0.0f);  // a frame without a physics step keeps the state as set
    for (const char* parameter : parameters) {
      // Idle has no parameter of its own and is listed with a null name, which must not reach the
      // string comparison; the test before && prevents that.
      const bool expected = c.onlyTrue && std::string(parameter) == c.onlyTrue;
      EXPECT_EQ(animator->GetBool(parameter), expected) << engine::EnumName(c.state) << ": " << parameter;
    }
  }
}

TEST(PlayerLook, ThePhoneOffsetPlacesTheCameraInTheSameFrameAndTurningDoesNotMoveIt) {
  PlayerTestWorld t("look-phone");
  game::BuildManager::targetPlatform = game::EPlatformType::Android;
  ASSERT_TRUE(t.LoadScene("Test", testing_support::AvatarScene()));
  engine::Object& avatar = t.Get("Player");
  engine::Object& camera = t.Get("Camera");
  EXPECT_EQ(game::Player::singleton->look->camera.get(), camera.GetComponent<engine::Camera>());
  const engine::Quat cameraRotation = camera.transform().rotation();
  avatar.transform().SetPosition({2, 0, 5});
  t.Frames(1, 0.0f);
  // The avatar at (2, 0, 5) plus an offset of (0, 10, -8) gives this place. The frame has zero
  // length, so a camera that eased towards its goal over time would not have arrived.
  EXPECT_NEAR(glm::distance(camera.transform().position(), Vec3(2, 10, -3)), 0.0f, 1e-5f);
  avatar.transform().SetRotation(engine::EulerDegrees({0, 120, 0}));
  t.Frames(1, 0.0f);
  // The same place as before the turn: the offset is added in world axes and does not swing round
  // with the avatar.
  EXPECT_NEAR(glm::distance(camera.transform().position(), Vec3(2, 10, -3)), 0.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(camera.transform().rotation(), cameraRotation)), 1.0f, 1e-6f) << "rotation untouched";
}

TEST(PlayerLook, TheDesktopBuildUsesTheDesktopOffset) {
  PlayerTestWorld t("look-desktop");
  game::BuildManager::targetPlatform = game::EPlatformType::MacOS;
  ASSERT_TRUE(t.LoadScene("Test", testing_support::AvatarScene()));
  t.Get("Player").transform().SetPosition({-1, 0, 2});
  t.Frames(1, 0.0f);
  // (-1, 0, 2) plus the desktop offset (0, 6, -5) gives (-1, 6, -3).
  EXPECT_NEAR(glm::distance(t.Get("Camera").transform().position(), Vec3(-1, 6, -3)), 0.0f, 1e-5f);
  EXPECT_EQ(game::Player::singleton->look->GetCameraOffset(), Vec3(0, 6, -5));
}

}  // namespace
