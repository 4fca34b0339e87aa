// The shipped avatar and controller prefabs: wiring, layout, and the hit clip reaching OnHit.
#include <string>

#include <gtest/gtest.h>

#include "PlayerTestWorld.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "game/bottling/CarryBox.hpp"
#include "game/foundation/BuildManager.hpp"
#include "game/orchard/Bush.hpp"
#include "game/player/ControllerManager.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerAnimation.hpp"
#include "game/player/PlayerBackpack.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/PlayerInteraction.hpp"
#include "game/player/PlayerLook.hpp"
#include "game/player/VariableJoystick.hpp"

namespace {

using testing_support::PlayerTestWorld;

// The smallest level these tests need around the shipped prefabs: a tagged camera for the look
// component, a sound for the strike, and a bush with a single fruit. Both controller prefabs are
// listed, so which one appears depends on the platform and not on the scene.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Game", "components": [{"type": "Level", "bottleCosts": [{"type": "Orange", "amount": 5}]}]},
  {"name": "Camera", "tag": "MainCamera", "position": [0, 12, -9.5], "rotation": [52, 0, 0], "components": [{"type": "Camera"}]},
  {"name": "Sound", "components": [{"type": "SoundManager", "woodHitSound": "wood_hit"}]},
  {"name": "Canvas"},
  {"name": "Controllers", "components": [{"type": "ControllerManager",
    "controllers": ["prefab:KeyboardController", "prefab:JoystickController"], "parent": "Canvas#Transform"}]},
  {"name": "Bush", "position": [1.5, 0, 0], "components": [{"type": "Bush", "fruits": "Bush/Fruits#Transform"}],
   "children": [{"name": "Fruits", "children": [{"name": "Fruit"}]}]},
  {"prefab": "Player", "position": [0, 0, 0]}]})";

class PlayerPrefab : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assets have to be in place before the scene loads, because the level names its avatar
    // and controllers as prefabs.
    t.CopyGameAssets({"prefabs", "materials.json", "animations", "audio", "sprites"});
    // No frame is run after loading. A test that depends on updates has to run its own.
    ASSERT_TRUE(t.LoadScene("Test", engine::Json::parse(kLevel)));
    player = game::Player::singleton.get();
    ASSERT_NE(player, nullptr);
  }

  PlayerTestWorld t{"player-prefab"};
  game::Player* player = nullptr;
};

// Runs straight after loading, so the references must already be wired before the first frame.
// Most are compared by address with the component found on the avatar, which also catches a
// reference to the wrong object.
TEST_F(PlayerPrefab, TheHubReachesEveryPartOfTheAvatar) {
  engine::Object& avatar = t.Get("Player");
  EXPECT_EQ(&player->object(), &avatar);
  EXPECT_EQ(avatar.tag(), "Player");
  EXPECT_EQ(player->audioSource.get(), avatar.GetComponent<engine::AudioSource>());
  EXPECT_EQ(player->controller.get(), avatar.GetComponent<game::PlayerController>());
  EXPECT_EQ(player->animation.get(), avatar.GetComponent<game::PlayerAnimation>());
  EXPECT_EQ(player->look.get(), avatar.GetComponent<game::PlayerLook>());
  EXPECT_EQ(player->interaction.get(), avatar.GetComponent<game::PlayerInteraction>());
  ASSERT_TRUE(player->backpack);
  ASSERT_TRUE(player->carryBox);
  EXPECT_EQ(player->controller->player.get(), player);
  EXPECT_EQ(player->animation->animator.get(), avatar.GetComponent<engine::Animator>());
  EXPECT_EQ(player->look->camera.get(), t.Get("Camera").GetComponent<engine::Camera>());
  EXPECT_EQ(player->interaction->katana.get(), &t.Get("Player/ArmR/Katana"));
  EXPECT_EQ(player->controller->movementSpeed, 4.0f);
  const auto* body = avatar.GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  // A kinematic body is not moved by forces or gravity; its motion comes from code.
  EXPECT_TRUE(body->isKinematic);
  EXPECT_NE(avatar.GetComponent<engine::CapsuleCollider>(), nullptr);
}

TEST_F(PlayerPrefab, TheBackpackSitsOnTheAvatarWithThreeBoxesOfFourSlots) {
  // The visibility of the rack and katana is checked after a frame has let them follow the empty
  // slots.
  t.Frames(1);
  const game::PlayerBackpack& backpack = *player->backpack;
  EXPECT_LE(glm::distance(backpack.transform().position(), player->transform().position()), 0.2f);
  // This is a lower bound: more than three boxes pass, but each has to hold exactly four slots.
  ASSERT_GE(backpack.boxes.size(), 3u);
  for (const auto& box : backpack.boxes) {
    EXPECT_EQ(box->slots.size(), 4u) << box->object().Path();
    for (const auto& slot : box->slots) {
      // Each slot carries a model for all three kinds of fruit, and one missing reference fails
      // the check.
      EXPECT_TRUE(slot->orange && slot->apple && slot->pomegrade) << slot->object().Path();
      // Slots are built alike, so a reference could point into a neighbour and still be set. This
      // catches that for the orange model.
      EXPECT_TRUE(slot->orange->IsDescendantOf(slot->object()));
    }
  }
  EXPECT_EQ(backpack.content.get(), &t.Get("Player/Backpack/Content"));
  EXPECT_EQ(backpack.notification.get(), &t.Get("Player/Backpack/Notification"));
  EXPECT_FALSE(backpack.notification->activeSelf());
  EXPECT_EQ(player->carryBox->placeholders.size(), 4u);
  for (const auto& slot : player->carryBox->placeholders) EXPECT_TRUE(slot->liquidRenderer) << slot->object().Path();
  EXPECT_FALSE(player->carryBox->box->activeSelf()) << "no bottles, no rack";
  EXPECT_TRUE(player->interaction->katana->activeSelf());
}

TEST_F(PlayerPrefab, EveryAnimatedPathIsAPartOfTheAvatar) {
  const engine::Animator& animator = *player->animation->animator;
  // Six matches the states of the avatar: Idle, Run, Hit, HoldIdle, HoldRun and Victory.
  ASSERT_GE(animator.states.size(), 6u);
  for (const engine::AnimatorState& state : animator.states) {
    // Has to be an ASSERT, since the clip is dereferenced on the next line.
    ASSERT_TRUE(state.clip) << "state " << state.when;
    for (const auto& track : state.clip->tracks()) {
      // Track paths are looked up from the avatar's root. Renaming or moving a part in the prefab
      // breaks the path, and the track then has no object to animate.
      EXPECT_NE(player->object().Find(track.path), nullptr) << state.clip->name() << ": " << track.path;
    }
  }
}

TEST_F(PlayerPrefab, StandingAtABushWithFruitTheHitClipStrikesThroughOnHit) {
  player->controller->targetBush = t.Get("Bush").GetComponent<game::Bush>();
  // One second is about 50 physics steps. The upper bound of 3 strikes below therefore fails if
  // the event fires on each step instead of at its moment in the clip.
  t.game.Seconds(1.0);
  EXPECT_EQ(player->controller->state, game::EPlayerState::Hit);
  int strikes = 0;
  // Each comparison counts as 0 or 1, so other sounds and other sources add nothing.
  for (const auto& record : t.mixer->played()) strikes += record.clip == "wood_hit" && record.sourcePath == "Player";
  EXPECT_GE(strikes, 1) << "the clip's event called OnHit";
  EXPECT_LE(strikes, 3);
}

TEST(ControllerPrefabs, ThePhoneGetsAFloatingJoystickUnderTheCanvasAndTheDesktopTheKeyboard) {
  for (game::EPlatformType platform : {game::EPlatformType::Android, game::EPlatformType::MacOS}) {
    // Created inside the loop, so each platform gets a fresh world and the first is gone before
    // the second loads.
    PlayerTestWorld t("controller-prefabs");
    t.CopyGameAssets({"prefabs", "materials.json", "animations", "audio", "sprites"});
    // Has to come before LoadScene: the controller is checked right after loading, with no frame
    // in between in which a later change could count.
    game::BuildManager::targetPlatform = platform;
    ASSERT_TRUE(t.LoadScene("Test", engine::Json::parse(kLevel)));
    ASSERT_TRUE(game::ControllerManager::input);
    // The input is held through its controller interface, which is cast across to Component to
    // reach the object it sits on.
    auto* controller = dynamic_cast<engine::Component*>(game::ControllerManager::input.get());
    EXPECT_EQ(controller->object().parent(), &t.Get("Canvas"));
    if (platform == game::EPlatformType::MacOS) {
      EXPECT_EQ(game::ControllerManager::input->Type(), game::EControllerType::Keyboard);
      continue;
    }
    // Gives null if the phone received a controller of another type, which the next line reports
    // before the settings are read.
    auto* joystick = dynamic_cast<game::VariableJoystick*>(controller);
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->mode, engine::JoystickMode::Floating);
    EXPECT_FLOAT_EQ(joystick->handleRange, 1.0f);
    EXPECT_FLOAT_EQ(joystick->deadZone, 0.1f);
  }
}

}  // namespace
