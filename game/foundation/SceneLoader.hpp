#pragma once
// Opens the level scene the profile names, in the background, from the start scene.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class SceneLoadOperation;
}

namespace game {

class SceneLoader : public engine::Component {
 public:
  void onCreate() override;
  void onBegin() override;

  // Loading
  void LoadLevel(std::int32_t id, bool async);
  void LoadCurrentLevel(bool async);
  std::int32_t GetCurrentLevelId() const;
  // 0 to 1 while the level loads in the background; 0 before a load starts.
  float LoadProgress() const;

  static inline engine::Handle<SceneLoader> singleton;

  static void Describe(engine::TypeBuilder<SceneLoader>& type);

 private:
  engine::Sequence WaitForLoad(std::shared_ptr<engine::SceneLoadOperation> operation);
  void PlayFirstLevelInstead(const std::string& failedScene);
  std::shared_ptr<engine::SceneLoadOperation> loading;
};

}  // namespace game
