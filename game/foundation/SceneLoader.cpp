#include "game/foundation/SceneLoader.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/data/SceneManager.hpp"
#include "game/foundation/Profile.hpp"
#include "game/foundation/SingleInstance.hpp"

namespace game {

namespace {
std::string LevelSceneName(std::int32_t id) { return "Level " + std::to_string(id); }
}  // namespace

void SceneLoader::Describe(engine::TypeBuilder<SceneLoader>& type) {
  type.Name("SceneLoader");
  type.Operation("LoadCurrentLevel", +[](SceneLoader& loader) { loader.LoadCurrentLevel(true); });
}

void SceneLoader::onCreate() { KeepFirstLiveInstance(singleton, *this); }

// Only an edited profile can name a level the build does not have. Play starts over at the first
// level, and so does the profile, so the level reported and the one after it follow from Level 1.
void SceneLoader::onBegin() {
  Profile& profile = Profile::instance();
  if (world().Get<engine::SceneManager>().sceneList().IndexOf(LevelSceneName(profile.level)) < 0) {
    engine::LogWarning("the profile names level " + std::to_string(profile.level) +
                       ", which this build does not have; playing Level 1");
    profile.level = 1;
  }
  LoadLevel(profile.level, true);
}

void SceneLoader::LoadLevel(std::int32_t id, bool async) {
  auto& scenes = world().Get<engine::SceneManager>();
  std::string name = LevelSceneName(id);
  // A level the build does not have starts over at the first.
  if (scenes.sceneList().IndexOf(name) < 0) name = LevelSceneName(1);
  if (!async) {
    scenes.Load(name);
    return;
  }
  loading = scenes.LoadAsync(name);
  StartSequence(WaitForLoad(loading));
}

float SceneLoader::LoadProgress() const { return loading ? loading->progress() : 0.0f; }

void SceneLoader::LoadCurrentLevel(bool async) { LoadLevel(GetCurrentLevelId(), async); }

std::int32_t SceneLoader::GetCurrentLevelId() const {
  return world().Get<engine::SceneManager>().activeSceneIndex();
}

// The engine switches to the loaded scene by itself; this only watches the load, once a frame.
engine::Sequence SceneLoader::WaitForLoad(std::shared_ptr<engine::SceneLoadOperation> operation) {
  while (operation && !operation->isDone() && !operation->failed()) co_await engine::NextFrame{};
  if (operation && operation->failed()) PlayFirstLevelInstead(operation->sceneName());
}

// A level scene that is missing or broken (the engine has reported why) is passed over like a
// level the build does not have: play and the profile start over at the first level. When that
// is the one that failed, nothing is loaded and the start scene stays.
void SceneLoader::PlayFirstLevelInstead(const std::string& failedScene) {
  if (failedScene == LevelSceneName(1)) return;
  engine::LogWarning("\"" + failedScene + "\" cannot be played; playing Level 1");
  Profile::instance().level = 1;
  LoadLevel(1, true);
}

}  // namespace game
