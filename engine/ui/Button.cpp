/*
 * Runs a click in two stages, first the bindings set up in the scene and then the code listeners,
 * and works out how the button should look. The current state comes from the world's UiSystem when
 * there is one, and TintFor turns such a state into one of the four tint fields. Describe exposes
 * the fields and makes Click itself an operation that bindings can name.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

void Button::Click() {
  // A binding may destroy this button or load a scene; the copy keeps the loop safe.
  const std::vector<OperationBinding> bindings = onClick;
  // Taken before the loop because object() cannot be asked once a binding has destroyed the
  // button; onClickEvent is a member, so it may only be touched while the token still says alive.
  const LifeTokenPtr alive = object().lifeToken();
  for (const OperationBinding& binding : bindings) binding.Invoke();
  if (alive->alive) onClickEvent.Invoke();
}

void Button::Deny() { onDeniedEvent.Invoke(); }

ButtonState Button::state() const {
  if (const auto* ui = world().Find<UiSystem>()) return ui->StateOf(*this);
  return IsInteractable() ? ButtonState::Normal : ButtonState::Disabled;
}

Color Button::TintFor(ButtonState state) const {
  switch (state) {
    case ButtonState::Hover: return hoverTint;
    case ButtonState::Pressed: return pressedTint;
    case ButtonState::Disabled: return disabledTint;
    case ButtonState::Normal: break;
  }
  return normalTint;
}

void Button::Describe(TypeBuilder<Button>& type) {
  type.Name("Button");
  type.Field("interactable", &Button::interactable);
  type.Field("normalTint", &Button::normalTint);
  type.Field("hoverTint", &Button::hoverTint);
  type.Field("pressedTint", &Button::pressedTint);
  type.Field("disabledTint", &Button::disabledTint);
  type.Field("disabledSprite", &Button::disabledSprite);
  type.Field("onClick", &Button::onClick);
  type.Operation("Click", &Button::Click);
}

}  // namespace engine
