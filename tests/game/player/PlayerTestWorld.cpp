/*
 * Builds on the basic game world by attaching input, physics and a silent mixer. The build list is
 * written first, then the engine types are registered, and only then does the call to scenes()
 * make the services; the asset kinds are registered after that. A test then copies in real assets,
 * loads a scene and advances it. On teardown the scene's objects go before the services, and the
 * services before the world they were built on.
 */
#include "PlayerTestWorld.hpp"

#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/audio/AudioAssets.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/input/InputTypes.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/render/RenderRegistration.hpp"
#include "engine/ui/UiTypes.hpp"
#include "game/foundation/BuildManager.hpp"

namespace testing_support {

PlayerTestWorld::PlayerTestWorld(const std::string& label, const std::vector<std::string>& buildList) : game(label) {
  // The build list is read once, when the scene manager is made below.
  game.WriteBuildList(buildList);
  engine::RegisterPhysicsTypes();
  engine::RegisterInputTypes();
  engine::RegisterAudioTypes();
  engine::RegisterRenderTypes();
  engine::RegisterUiTypes();
  // Called for its effect: the first call makes the services and roots the asset library in the
  // test's folder.
  game.scenes();
  engine::AssetLibrary& assets = game.world->assets();
  engine::RegisterAudioAssets(assets);
  engine::RegisterRenderAssets(assets);
  engine::RegisterUiAssets(assets);
  input = std::make_unique<engine::Input>(*game.world);
  physics = std::make_unique<engine::PhysicsWorld>(*game.world);
  mixer = std::make_unique<engine::AudioMixer>(*game.world, engine::AudioMixer::Mode::Silent);
  game::BuildManager::targetPlatform = game::EPlatformType::Android;
}

PlayerTestWorld::~PlayerTestWorld() {
  // Scene objects go first, while every service they may reach still exists.
  game.world->DestroySceneObjects();
  mixer.reset();
  physics.reset();
  input.reset();
  // The target platform is static and outlives this object, so a test that changed it must not
  // pass its choice on to the next.
  game::BuildManager::targetPlatform = game::EPlatformType::Android;
}

void PlayerTestWorld::CopyGameAssets(const std::vector<std::string>& relativePaths) {
  namespace fs = std::filesystem;
  for (const std::string& relative : relativePaths) {
    const fs::path from = fs::path(JY_ASSETS_DIR) / relative;
    const fs::path to = game.assetsFolder / relative;
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // Drops assets loaded earlier, so the next lookup reads the files just copied.
  game.world->assets().ClearCache();
}

bool PlayerTestWorld::LoadScene(const std::string& name, const engine::Json& scene) {
  game.WriteScene(name, scene);
  std::string error;
  const bool loaded = game.scenes().Load(name, &error);
  EXPECT_TRUE(loaded) << error;
  return loaded;
}

void PlayerTestWorld::Step(int count) {
  // Each frame lasts the world's own fixed step, not the 1/60 second that Frames uses by default.
  for (int i = 0; i < count; ++i) game.world->Advance(game.world->time().fixedDeltaTime);
}

engine::Object& PlayerTestWorld::Get(const std::string& path) {
  engine::Object* found = game.world->Find(path);
  if (!found) throw std::runtime_error("no object at \"" + path + "\"");
  return *found;
}

}  // namespace testing_support
