/*
 * Assembles the world and the services around it, and finds the folder the assets are read from.
 * The constructor readies the world's asset library before the services that take the world are
 * built, then provides shared services through the world and connects the profile, renderer and
 * haptics. The destructor empties the scene before the members go. RegisterAllTypes and
 * RegisterAssetLoaders gather the registration calls of the separate modules.
 */
#include "GameServices.hpp"

#include "engine/audio/AudioAssets.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "engine/input/InputTypes.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/platform/DeviceVibration.hpp"
#include "engine/render/RenderRegistration.hpp"
#include "engine/ui/UiTypes.hpp"
#include "game/GameTypes.hpp"
#include "game/foundation/Profile.hpp"

namespace juiceyard {

void RegisterAllTypes() {
  engine::RegisterPhysicsTypes();
  engine::RegisterInputTypes();
  engine::RegisterAudioTypes();
  engine::RegisterRenderTypes();
  engine::RegisterUiTypes();
  game::RegisterGameTypes();
}

void RegisterAssetLoaders(engine::AssetLibrary& assets) {
  engine::RegisterAudioAssets(assets);
  engine::RegisterRenderAssets(assets);
  engine::RegisterUiAssets(assets);
}

// The join is tidied as text, without touching the disk. The error code keeps a failed file check
// from throwing, so it counts as no installed assets.
std::filesystem::path InstalledAssetsFolder(const std::filesystem::path& executable) {
  const std::filesystem::path folder = (executable.parent_path() / JY_INSTALLED_ASSETS_FROM_BIN).lexically_normal();
  std::error_code error;
  // The build list marks a whole assets folder, not a stray directory of the same name.
  return std::filesystem::is_regular_file(folder / "scenes" / "build.json", error) ? folder : std::filesystem::path();
}

// An empty variable counts as unset; a non-empty one is returned without checking the folder.
// Where /proc/self/exe cannot be read, the search goes straight to the built-in path.
std::filesystem::path DefaultAssetsFolder() {
  if (const char* fromEnvironment = std::getenv("JUICEYARD_ASSETS"); fromEnvironment && *fromEnvironment) {
    return fromEnvironment;
  }
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    if (auto installed = InstalledAssetsFolder(executable); !installed.empty()) return installed;
  }
  return JY_ASSETS_DIR;
}

namespace {
constexpr int kLightPulseMilliseconds = 30;

// Returns the world so this can run inside the initializer list, while input is being built. That
// works because world is the first member and already exists.
engine::World& PrepareWorld(engine::World& world, const std::filesystem::path& assetsRoot) {
  world.assets().SetRoot(assetsRoot);
  RegisterAssetLoaders(world.assets());
  return world;
}
}  // namespace

GameServices::GameServices(const std::filesystem::path& assetsRoot, const std::filesystem::path& folder)
    : dataFolder{folder},
      preferences(folder),
      statistics(folder),
      input(PrepareWorld(world, assetsRoot)),
      physics(world),
      audio(world, engine::AudioMixer::Mode::Silent),
      ui(world),
      scenes(world, assetsRoot),
      pointers(world, input, ui) {
  world.Provide(dataFolder);
  world.Provide(preferences);
  world.Provide(statistics);
  world.Provide(haptics);
  world.Provide(screen);
  game::Profile::UseServices(&preferences, &scenes);
  renderScene.Attach(world);
  SetScreenSize(input.screenSize());
  // A light pulse reaches a connected game controller and, in a phone's browser, the phone.
  haptics.SetRumble([this] {
    input.Rumble(0.4f, kLightPulseMilliseconds);
    engine::VibrateDevice(kLightPulseMilliseconds);
  });
}

// Takes drawing pixels: a headless 1280x720 run at ratio 2 passes 2560x1440 and 2. Leaving the
// ratio out sets it back to 1.
void GameServices::SetScreenSize(engine::Vec2 pixels, float pixelRatio) {
  input.SetScreenSize(pixels);
  ui.SetScreenSize(pixels);
  ui.SetPixelRatio(pixelRatio);
  screen.SetSize(pixels);
}

GameServices::~GameServices() {
  // Scene objects go first, while every service they may reach still exists.
  world.DestroySceneObjects();
  // The profile was given pointers to members of this object, so it lets go here, before those
  // members are destroyed.
  game::Profile::ReleaseServices(preferences);
}

}  // namespace juiceyard
