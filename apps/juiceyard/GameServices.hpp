#pragma once
// Everything a running game needs besides its scenes: the world and the engine services, built
// in dependency order and torn down in reverse.
#include <filesystem>
#include <memory>

#include "CommandLine.hpp"
#include "PointerBridge.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/core/World.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/UsageStatistics.hpp"
#include "engine/render/RenderScene.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/UiSystem.hpp"

namespace juiceyard {

// Registers every component type and asset loader of the engine and the game, once.
void RegisterAllTypes();
void RegisterAssetLoaders(engine::AssetLibrary& assets);

// $JUICEYARD_ASSETS when set; else the assets installed beside the executable; else the source
// tree's, for a game run from its build folder.
std::filesystem::path DefaultAssetsFolder();
// The installed assets for an executable at `executable` (<prefix>/bin/juiceyard reads
// <prefix>/share/juiceyard); empty when there are none.
std::filesystem::path InstalledAssetsFolder(const std::filesystem::path& executable);

class GameServices {
 public:
  // Sound starts silent; a window opens the device after its first frame (AudioMixer::StartDevice).
  GameServices(const std::filesystem::path& assetsRoot, const std::filesystem::path& dataFolder);
  ~GameServices();

  engine::World world;
  engine::ApplicationDataFolder dataFolder;
  engine::PreferenceStore preferences;
  engine::UsageStatistics statistics;
  engine::Haptics haptics;
  engine::Input input;
  engine::PhysicsWorld physics;
  engine::AudioMixer audio;
  engine::RenderScene renderScene;
  engine::UiSystem ui;
  engine::SceneManager scenes;
  engine::Screen screen;
  PointerBridge pointers;

  // One size for every layer that asks: input, overlay, cameras. The pixel ratio is drawing
  // pixels per logical pixel (2 or 3 on a phone's browser).
  void SetScreenSize(engine::Vec2 pixels, float pixelRatio = 1.0f);
};

}  // namespace juiceyard
