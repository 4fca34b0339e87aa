/*
 * Gives one test a temporary folder, a fresh world and the services the game needs. The services
 * are made on the first call to scenes(), which Frames also makes, so scenes and the build list
 * should be written before that. Teardown and Restart both release the profile first, then the
 * scene manager, the world and finally the stores the world refers to.
 */
#include "GameTestWorld.hpp"

#include "game/GameTypes.hpp"

namespace testing_support {

GameTestWorld::GameTestWorld(const std::string& label) : folder("juiceyard-" + label), root(folder.path) {
  game::RegisterGameTypes();
  // The profile instance is static, so one left by an earlier test must be dropped before this one
  // begins.
  game::Profile::ForgetInstance();
  assetsFolder = root / "assets";
  dataFolder = root / "data";
  std::filesystem::create_directories(assetsFolder / "scenes");
  // The sink captures this object, which is why the destructor puts the previous sink back.
  // Messages above or below Info are all kept in warnings.
  previousSink_ = engine::SetLogSink([this](engine::LogLevel level, std::string_view message) {
    if (level != engine::LogLevel::Info) warnings.emplace_back(message);
  });
  world = std::make_unique<engine::World>();
  WriteBuildList({"Intro"});
}

GameTestWorld::~GameTestWorld() {
  if (world) world->DestroySceneObjects();
  if (preferences) game::Profile::ReleaseServices(*preferences);
  sceneManager_.reset();
  world.reset();
  statistics.reset();
  preferences.reset();
  game::Profile::ForgetInstance();
  engine::SetLogSink(previousSink_);
}

void GameTestWorld::WriteAsset(const std::string& relativePath, const std::string& text) {
  const auto file = assetsFolder / relativePath;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

void GameTestWorld::WriteScene(const std::string& name, const engine::Json& scene) {
  WriteAsset("scenes/" + name + ".json", scene.dump(2));
}

void GameTestWorld::WriteBuildList(const std::vector<std::string>& names) {
  engine::Json list = engine::Json::object();
  list["scenes"] = names;
  WriteAsset("scenes/build.json", list.dump());
}

void GameTestWorld::MakeServices() {
  if (!preferences) preferences = std::make_unique<engine::PreferenceStore>(dataFolder);
  if (!statistics) statistics = std::make_unique<engine::UsageStatistics>(dataFolder);
  applicationDataFolder.path = dataFolder;
  world->assets().SetRoot(assetsFolder);
  world->Provide(*preferences);
  world->Provide(*statistics);
  world->Provide(haptics);
  world->Provide(applicationDataFolder);
  sceneManager_ = std::make_unique<engine::SceneManager>(*world, assetsFolder);
  // Loads finish on the next frame, so a test has to advance the world to see a requested scene
  // arrive.
  sceneManager_->SetFinishLoadsNextFrame(true);
  game::Profile::UseServices(preferences.get(), sceneManager_.get());
}

engine::SceneManager& GameTestWorld::scenes() {
  if (!sceneManager_) MakeServices();
  return *sceneManager_;
}

void GameTestWorld::Frames(int count, float step) {
  scenes();
  for (int i = 0; i < count; ++i) world->Advance(step);
}

// Adding 0.5 rounds to the nearest frame: 0.33 seconds is 19.8 frames, which becomes 20.3 and is
// cut to 20.
void GameTestWorld::Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

void GameTestWorld::Restart() {
  world->DestroySceneObjects();
  if (preferences) game::Profile::ReleaseServices(*preferences);
  sceneManager_.reset();
  world.reset();
  // Writes the values to disk before the store goes, because the new store reads them back from
  // the same folder.
  if (preferences) preferences->Flush();
  preferences.reset();
  statistics.reset();
  game::Profile::ForgetInstance();
  world = std::make_unique<engine::World>();
  MakeServices();
}

}  // namespace testing_support
