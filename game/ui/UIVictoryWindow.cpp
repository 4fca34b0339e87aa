#include "game/ui/UIVictoryWindow.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "engine/data/SceneList.hpp"
#include "engine/data/SceneManager.hpp"
#include "game/foundation/SingleInstance.hpp"

namespace game {

void UIVictoryWindow::Describe(engine::TypeBuilder<UIVictoryWindow>& type) {
  type.Name("UIVictoryWindow");
  type.Field("panel", &UIVictoryWindow::panel);
  type.Operation("Open", &UIVictoryWindow::Open);
  type.Operation("Continue", &UIVictoryWindow::Continue);
}

void UIVictoryWindow::onCreate() { KeepFirstLiveInstance(instance, *this); }

void UIVictoryWindow::Open() {
  if (panel) panel->SetActive(true);
}

void UIVictoryWindow::Continue() { world().Get<engine::SceneManager>().Load(std::string(engine::SceneList::kStartScene)); }

}  // namespace game
