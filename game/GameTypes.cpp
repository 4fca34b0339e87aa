#include "game/GameTypes.hpp"

#include "engine/core/TypeInfo.hpp"
#include "game/foundation/Core.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/Level.hpp"
#include "game/foundation/SceneLoader.hpp"
#include "game/foundation/SettingsManager.hpp"
#include "game/foundation/Skin.hpp"
#include "game/ui/UIVictoryWindow.hpp"
#include "game/util/DestroyAfter.hpp"
#include "game/util/ScreenCapture.hpp"

namespace game {

void RegisterGameTypes() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<Core>();
  registry.Register<GameManager>();
  registry.Register<Level>();
  registry.Register<SceneLoader>();
  registry.Register<SettingsManager>();
  registry.Register<Skin>();
  registry.Register<UIVictoryWindow>();
  registry.Register<DestroyAfter>();
  registry.Register<ScreenCapture>();
}

}  // namespace game
