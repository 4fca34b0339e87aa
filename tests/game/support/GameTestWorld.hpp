#pragma once
// A world with the services the game's foundation uses, a private data folder and a private
// assets folder that a test fills with scene snippets.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/core/World.hpp"
#include "engine/data/SceneManager.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/UsageStatistics.hpp"
#include "TempFolder.hpp"
#include "game/foundation/Profile.hpp"

namespace testing_support {

class GameTestWorld {
 public:
  explicit GameTestWorld(const std::string& label);
  ~GameTestWorld();

  // Assets
  void WriteAsset(const std::string& relativePath, const std::string& text);
  // scenes/<name>.json
  void WriteScene(const std::string& name, const engine::Json& scene);
  void WriteBuildList(const std::vector<std::string>& scenes);
  // Services are made on first use, after the test has written its assets.
  engine::SceneManager& scenes();

  // Loop
  void Frames(int count, float step = 1.0f / 60.0f);
  void Seconds(double seconds);

  // A second "run": the profile is forgotten and the preference store re-read from disk.
  void Restart();

  std::vector<std::string> warnings;
  testsupport::TempFolder folder;
  std::filesystem::path root;
  std::filesystem::path assetsFolder;
  std::filesystem::path dataFolder;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::PreferenceStore> preferences;
  std::unique_ptr<engine::UsageStatistics> statistics;
  engine::Haptics haptics;
  engine::ApplicationDataFolder applicationDataFolder;

 private:
  void MakeServices();
  std::unique_ptr<engine::SceneManager> sceneManager_;
  engine::LogSink previousSink_;
};

}  // namespace testing_support
