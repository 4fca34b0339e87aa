/*
 * Finds the screen point where a press would land on a wanted button, or nothing when it would
 * not. ContinuePoint and UpgradePoint each pick a button from a window's shared instance and leave
 * the decision to PressPointOf.
 */
#include "ScreenButtons.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/ui/UIShop.hpp"
#include "game/ui/UIVictoryWindow.hpp"

namespace juiceyard::bot {

namespace {
bool IsBoundTo(const engine::Button& button, std::string_view operation) {
  for (const engine::OperationBinding& binding : button.onClick) {
    if (binding.operation == operation) return true;
  }
  return false;
}
}  // namespace

std::optional<engine::Vec2> ScreenButtons::ContinuePoint() const {
  const game::UIVictoryWindow* window = game::UIVictoryWindow::instance.get();
  if (!window || !window->panel || !window->panel->activeInHierarchy()) return std::nullopt;
  for (const engine::Button* button : window->panel->GetComponentsInChildren<engine::Button>()) {
    // The button is known by what its click does, not by its name or place. The first match
    // decides, even when it cannot be pressed.
    if (IsBoundTo(*button, "Continue")) return PressPointOf(button);
  }
  return std::nullopt;
}

std::optional<engine::Vec2> ScreenButtons::UpgradePoint() const {
  const game::UIShop* shop = game::UIShop::singleton.get();
  return shop ? PressPointOf(shop->upgradeButton.get()) : std::nullopt;
}

std::optional<engine::Vec2> ScreenButtons::PressPointOf(const engine::Button* button) const {
  if (!button || !button->IsInteractable() || !button->object().activeInHierarchy()) return std::nullopt;
  const engine::Vec2 centre = engine::ScreenRectOf(button->object(), ui_.screenSize()).center();
  // The press target has to be this very object; anything else at the centre, even a child of the
  // button, gives no point.
  if (ui_.PressTargetAt(centre) != &button->object()) return std::nullopt;
  return centre;
}

}  // namespace juiceyard::bot
