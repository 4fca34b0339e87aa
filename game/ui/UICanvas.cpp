/*
 * Polls input each frame and plays the button sound when a press begins over the overlay with a
 * button selected. The press is tested before the selection, and a missing UI system, input or
 * sound manager simply means no sound.
 */
#include "game/ui/UICanvas.hpp"

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/foundation/SoundManager.hpp"

namespace game {

void UICanvas::Describe(engine::TypeBuilder<UICanvas>& type) {
  type.Name("UICanvas");
  type.Field("panels", &UICanvas::panels);
}

void UICanvas::onFrame() { CheckForUIButtonClick(); }

void UICanvas::CheckForUIButtonClick() {
  const auto* ui = world().Find<engine::UiSystem>();
  const auto* input = world().Find<engine::Input>();
  if (!ui || !input || !HasPressBegunOverUi(*input, *ui)) return;
  const engine::Object* selected = ui->selectedObject();
  if (!selected || !selected->GetComponent<engine::Button>()) return;
  if (SoundManager::singleton) SoundManager::singleton->PlayEffect(SoundManager::singleton->buttonSound);
}

// One press is one sound: while a finger is down a mouse press is only its echo.
bool UICanvas::HasPressBegunOverUi(const engine::Input& input, const engine::UiSystem& ui) {
  if (input.touchCount() > 0) {
    const engine::Touch& first = input.GetTouch(0);
    // Began holds for the touch's first frame, so a held finger does not repeat the sound; the
    // overlay is tested by finger id here and by cursor position for the mouse.
    return first.phase == engine::TouchPhase::Began && ui.IsPointerOverUi(first.fingerId);
  }
  return input.WasMouseButtonPressed(engine::kMouseLeft) && ui.IsPointerOverUi(input.mousePosition());
}

}  // namespace game
