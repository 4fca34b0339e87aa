#include "game/ui/UICanvas.hpp"

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/foundation/BuildManager.hpp"
#include "game/foundation/SoundManager.hpp"
#include "game/player/ControllerManager.hpp"

namespace game {

void UICanvas::Describe(engine::TypeBuilder<UICanvas>& type) {
  type.Name("UICanvas");
  type.Field("panels", &UICanvas::panels);
}

void UICanvas::onFrame() { CheckForUIButtonClick(); }

void UICanvas::CheckForUIButtonClick() {
  if (!ControllerManager::input || !ControllerManager::input->IsClickButtonPressed()) return;
  const auto* ui = world().Find<engine::UiSystem>();
  const auto* input = world().Find<engine::Input>();
  if (!ui || !input) return;
  bool overUi = false;
  if (BuildManager::IsPhone()) {
    overUi = input->touchCount() > 0 && ui->IsPointerOverUi(input->GetTouch(0).fingerId);
  } else {
    overUi = ui->IsPointerOverUi(input->mousePosition());
  }
  if (!overUi) return;
  const engine::Object* selected = ui->selectedObject();
  if (!selected || !selected->GetComponent<engine::Button>()) return;
  if (SoundManager::singleton) SoundManager::singleton->PlayEffect(SoundManager::singleton->buttonSound);
}

}  // namespace game
