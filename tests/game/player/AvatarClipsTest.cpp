// The avatar's and the bush's animation clips (assets/animations): they move only the rig's
// children, and the hit clip calls the avatar interaction's OnHit at its strike.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Assets.hpp"
#include "engine/render/AnimationClip.hpp"
#include "engine/render/RenderRegistration.hpp"
#include "game/player/PlayerInteraction.hpp"

namespace {

// Reads the real asset folder, so renaming a rig child or retiming the strike in the data fails
// here with no code change.
TEST(AvatarClips, ShippedClipsLoadAndMoveOnlyTheRigChildren) {
  engine::AssetLibrary assets;
  assets.SetRoot(JY_ASSETS_DIR);
  engine::RegisterRenderAssets(assets);
  std::string error;
  auto load = [&](const char* name) {
    auto clip = assets.Load<engine::AnimationClip>(name, error);
    EXPECT_TRUE(clip) << name << ": " << error;
    return clip;
  };
  // A nested child is written with a slash, so ArmR/Katana is the Katana under ArmR. The empty
  // path is not in the set, so an avatar track that has one fails.
  const std::set<std::string> rig{"Body", "Head", "ArmL", "ArmR", "LegL", "LegR", "ArmR/Katana"};
  for (const char* name : {"AvatarIdle", "AvatarRun", "AvatarHit", "AvatarHoldIdle", "AvatarHoldRun", "AvatarVictory"}) {
    auto clip = load(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length(), 0.0f) << name;
    for (const auto& track : clip->tracks()) EXPECT_TRUE(rig.count(track.path)) << name << ": " << track.path;
  }
  auto hit = load("AvatarHit");
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->loop());
  EXPECT_NEAR(hit->length(), 0.45f, 1e-5f);
  // Stops the test here if there is no event, because the lines below index events()[0].
  ASSERT_EQ(hit->events().size(), 1u);
  EXPECT_EQ(hit->events()[0].operation, "OnHit");
  // Looks the clip's own string up among the component's operations, so renaming either side alone
  // is caught.
  EXPECT_NE(engine::TypeOf<game::PlayerInteraction>().FindOperation(hit->events()[0].operation), nullptr)
      << "the strike reaches the avatar's interaction by name";
  EXPECT_NEAR(hit->events()[0].time, 0.25f, 1e-5f);
  // The opposite of the avatar's rule: a bush track must have the empty path.
  for (const char* name : {"BushIdle", "BushShake"}) {
    auto clip = load(name);
    ASSERT_TRUE(clip) << name;
    for (const auto& track : clip->tracks()) EXPECT_EQ(track.path, "") << name;
  }
}

}  // namespace
