// The avatar against the yard's solids: walls stop it and let it slide, trigger volumes still see
// it, loose bodies never hold it back, and in the shipped level it stays inside the fence.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AvatarScene.hpp"
#include "PlayerTestWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/bottling/DropOffArea.hpp"
#include "game/foundation/BuildManager.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/PlayerInteraction.hpp"

namespace {

using engine::Key;
using engine::Vec3;
using testing_support::PlayerTestWorld;

constexpr float kRadius = 0.35f;  // the avatar's capsule
constexpr float kStep = 0.08f;    // 4 m/s at the 0.02 s step

// A static wall 0.2 thick whose near face is at z = 2 across the avatar's way north, and a
// drop-off area in front of it, as beside the truck.
constexpr const char* kWallAhead = R"([
  {"name": "Wall", "position": [0, 0.5, 2.1], "components": [{"type": "BoxCollider", "size": [40, 1, 0.2]}]},
  {"name": "Drop Off Area", "position": [0, 0, 1.2], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 1.6], "center": [0, 1, 0]}, {"type": "DropOffArea"}]}])";

class AvatarAgainstSolids : public ::testing::Test {
 protected:
  void Load(const testing_support::SceneObjects& extraObjects) {
    game::BuildManager::targetPlatform = game::EPlatformType::MacOS;
    ASSERT_TRUE(t.LoadScene("Test", testing_support::AvatarScene(extraObjects)));
    player = game::Player::singleton.get();
    ASSERT_NE(player, nullptr);
    t.Frames(1, 0.0f);  // onBegin
    t.Step();           // colliders built
  }
  void Hold(std::initializer_list<Key> keys, bool down = true) {
    for (Key key : keys) t.input->QueueKey(key, down);
  }
  Vec3 position() const { return player->transform().position(); }

  PlayerTestWorld t{"avatar-solids"};
  game::Player* player = nullptr;
};

TEST_F(AvatarAgainstSolids, WalkingIntoAWallStopsAtItAndTheAreaInFrontStillSeesIt) {
  Load(testing_support::ParseObjects(kWallAhead));
  Hold({Key::W});
  for (int step = 0; step < 100; ++step) {
    t.Step();
    ASSERT_LE(position().z, 2.0f - kRadius + 1e-4f) << "inside the wall at step " << step;
  }
  EXPECT_GT(position().z, 2.0f - kRadius - 0.05f) << "stopped short of the wall";
  EXPECT_NEAR(position().x, 0.0f, 1e-4f);
  ASSERT_EQ(player->interaction->dropOffAreas.size(), 1u);
  EXPECT_EQ(player->interaction->dropOffAreas[0].get(), t.Get("Drop Off Area").GetComponent<game::DropOffArea>());
  EXPECT_EQ(player->controller->state, game::EPlayerState::Run) << "still steering against the wall";
}

TEST_F(AvatarAgainstSolids, WalkingDiagonallyIntoAWallSlidesAlongIt) {
  Load(testing_support::ParseObjects(kWallAhead));
  Hold({Key::W, Key::D});
  for (int step = 0; step < 100; ++step) {
    t.Step();
    ASSERT_LE(position().z, 2.0f - kRadius + 1e-4f) << "step " << step;
  }
  // Facing 45 degrees right after the turn, it keeps the sideways share of every step.
  EXPECT_GT(position().x, 100 * kStep * std::sqrt(0.5f) - 0.5f);
  EXPECT_GT(position().z, 2.0f - kRadius - 0.05f);
}

// A loose body right in the way (a dropped bottle, a bill) is pushed, never a wall: each step is
// the full step.
TEST_F(AvatarAgainstSolids, ALooseBodyInTheWayDoesNotHoldItBack) {
  Load(testing_support::ParseObjects(R"([{"name": "Loose", "position": [0, 0.8, 0.42], "components": [
    {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}, {"type": "Rigidbody", "useGravity": false}]}])"));
  Hold({Key::W});
  for (int step = 1; step <= 20; ++step) {
    t.Step();
    ASSERT_NEAR(position().z, step * kStep, 1e-4f) << "step " << step;
  }
  EXPECT_GT(t.Get("Loose").transform().position().z, position().z) << "pushed ahead";
}

// The shipped press station: held diagonally against the press's base, next to its pickup box,
// the avatar slides along the face at the share of each step along it, never into the press.
TEST_F(AvatarAgainstSolids, HeldDiagonallyAgainstAPressItSlidesAlongItsFace) {
  t.CopyGameAssets({"prefabs", "materials.json", "animations", "audio", "sprites"});
  // The base spans x -2..-0.4 and z 1.2..2.8; the pickup box x 0.19..1.31 and z 1.14..1.96.
  Load(testing_support::ParseObjects(R"([{"prefab": "StationOrange", "name": "Station", "position": [-1.2, 0, 2]}])"));
  player->transform().SetPosition(Vec3(-0.4f + kRadius + 0.01f, 0.0f, 2.1f));
  player->transform().SetRotation(engine::LookRotation(glm::normalize(Vec3(-1, 0, 1)), engine::kUp));
  t.Step();
  const auto fromBase = [this] {
    const float dx = std::max({-2.0f - position().x, position().x + 0.4f, 0.0f});
    const float dz = std::max({1.2f - position().z, position().z - 2.8f, 0.0f});
    return std::hypot(dx, dz);
  };
  Hold({Key::W, Key::A});
  for (int step = 0; step < 30; ++step) {
    const float before = position().z;
    t.Step();
    ASSERT_GE(fromBase(), kRadius - 0.01f) << "inside the press at step " << step;
    ASSERT_GT(position().z - before, 0.5f * kStep * std::sqrt(0.5f)) << "stopped dead at step " << step;
  }
  EXPECT_GT(position().z, 2.8f + kRadius) << "past the press's far corner";
}

// The shipped first level: whichever way the player holds, for 20 s, the avatar stays inside the
// fence, sliding along whatever stands in its way.
TEST(AvatarInTheYard, CannotLeaveTheFencedYardOfTheFirstLevel) {
  std::ifstream file(std::string(JY_ASSETS_DIR) + "/scenes/Level 1.json");
  ASSERT_TRUE(file) << "no Level 1 scene";
  std::stringstream level;
  level << file.rdbuf();
  // The fence's inner face is at 12 - 0.11; the avatar's centre stays a radius inside it.
  constexpr float kInside = 12.0f - 0.11f - kRadius + 0.01f;
  struct Way {
    const char* name;
    std::vector<Key> keys;
  };
  const Way ways[] = {{"north", {Key::W}},           {"south", {Key::S}},           {"west", {Key::A}},
                      {"east", {Key::D}},            {"north-east", {Key::W, Key::D}}, {"south-west", {Key::S, Key::A}},
                      {"north-west", {Key::W, Key::A}}, {"south-east", {Key::S, Key::D}}};
  int reachedTheFence = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    PlayerTestWorld t("avatar-yard");
    game::BuildManager::targetPlatform = game::EPlatformType::MacOS;
    t.CopyGameAssets({"prefabs", "materials.json", "animations", "audio", "sprites"});
    ASSERT_TRUE(t.LoadScene("Test", engine::Json::parse(level.str())));
    engine::Object& avatar = t.Get("Player");
    for (Key key : way.keys) t.input->QueueKey(key, true);
    float farthest = 0.0f;
    for (int step = 0; step < 1000; ++step) {
      t.Step();
      const Vec3 at = avatar.transform().position();
      farthest = std::max({farthest, std::abs(at.x), std::abs(at.z)});
      ASSERT_LE(std::abs(at.x), kInside) << "step " << step << " at (" << at.x << ", " << at.z << ")";
      ASSERT_LE(std::abs(at.z), kInside) << "step " << step << " at (" << at.x << ", " << at.z << ")";
    }
    if (farthest > kInside - 0.05f) ++reachedTheFence;
  }
  // Props may hold it up on some ways, but most of them end at the fence itself.
  EXPECT_GE(reachedTheFence, 5);
}

}  // namespace
