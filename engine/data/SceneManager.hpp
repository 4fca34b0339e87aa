#pragma once
// Loads the build's scenes by name, at once or in the background, and knows which one is
// active. A service (world.Find<SceneManager>()) and a WorldSystem: background loads are
// built at the start of a frame. Kept-alive objects survive every load.
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/data/SceneDocument.hpp"
#include "engine/data/SceneList.hpp"
#include "engine/data/SceneLoadOperation.hpp"

namespace engine {

class SceneManager : public WorldSystem {
 public:
  // Reads <assetsRoot>/scenes/build.json; a bad list makes every load fail with its message.
  // Registers itself as the world's SceneManager service and system, and gives the world's
  // asset library this root when it has none. It may outlive its world (it then only lets go).
  explicit SceneManager(World& world, std::filesystem::path assetsRoot);
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;
  ~SceneManager() override;

  // WorldSystem
  void BeginFrame(float deltaTime) override;

  // Loading
  // Replaces the scene now. On failure the current scene stays, the error handler is called
  // and `error` (when given) says why.
  bool Load(std::string_view name, std::string* error = nullptr);
  // Parses on a worker thread; the scene replaces the current one at the start of a frame once
  // parsing is done.
  std::shared_ptr<SceneLoadOperation> LoadAsync(std::string_view name);
  // Called with the message of every failed load; the default logs it as an error.
  void SetErrorHandler(std::function<void(const std::string&)> handler);
  // Reproducible runs: a background load always lands at the next frame, waiting for the
  // worker if it has not finished.
  void SetFinishLoadsNextFrame(bool finish) { finishLoadsNextFrame_ = finish; }

  // Queries
  // Empty until a scene has been loaded.
  const std::string& activeSceneName() const { return activeName_; }
  // Position of the active scene in the build list; -1 before the first load.
  int activeSceneIndex() const { return list_.IndexOf(activeName_); }
  int sceneCount() const { return list_.count(); }
  const SceneList& sceneList() const { return list_; }
  const std::filesystem::path& assetsRoot() const { return assetsRoot_; }
  bool isLoading() const { return !pending_.empty(); }

 private:
  struct PendingLoad {
    std::shared_ptr<SceneLoadOperation> operation;
    std::future<std::shared_ptr<const SceneDocument>> document;
  };

  bool CanLoad(std::string_view name, std::string& error) const;
  bool Instantiate(const SceneDocument& document, std::string& error);
  void Report(const std::string& error);

  World& world_;
  std::filesystem::path assetsRoot_;
  SceneList list_;
  std::string listError_;
  std::string activeName_;
  std::function<void(const std::string&)> errorHandler_;
  // Before pending_: a load still parsing on its thread uses them.
  std::shared_ptr<PrefabCache> prefabs_ = std::make_shared<PrefabCache>();
  std::shared_ptr<SceneDocumentCache> documents_ = std::make_shared<SceneDocumentCache>();
  std::vector<PendingLoad> pending_;
  bool finishLoadsNextFrame_ = false;
};

}  // namespace engine
