#pragma once
// A pressable element. A click (a pointer going down and up over the same interactable button)
// runs the scene's onClick bindings, then the code listeners of onClickEvent. A pointer going
// down on a button that is not interactable calls onDeniedEvent instead, so the game can say why.
// The tints multiply the colour of the panels and images on the button's own object; a tint
// cannot take the colour out of a green button, so a disabled one may also swap its image for
// disabledSprite.
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Assets.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/ui/OperationBinding.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

enum class ButtonState { Normal, Hover, Pressed, Disabled };

template <>
struct EnumNames<ButtonState> {
  static constexpr std::array<std::pair<ButtonState, std::string_view>, 4> entries{{
      {ButtonState::Normal, "Normal"},
      {ButtonState::Hover, "Hover"},
      {ButtonState::Pressed, "Pressed"},
      {ButtonState::Disabled, "Disabled"},
  }};
};

class Button : public Component {
 public:
  // Clicking
  // Runs the bindings in order, then the listeners; what a pointer click does.
  void Click();
  bool IsInteractable() const { return interactable && IsActiveAndAlive(); }
  // What a press on this button while it cannot be used does: the listeners of onDeniedEvent.
  void Deny();

  // Looks
  // As the world's UiSystem sees the pointers now; Normal or Disabled without one.
  ButtonState state() const;
  Color TintFor(ButtonState state) const;

  static void Describe(TypeBuilder<Button>& type);

  bool interactable = true;
  Color normalTint{1.0f, 1.0f, 1.0f, 1.0f};
  Color hoverTint{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  // Drawn instead of the sprite of the images on the button's object while it is disabled.
  AssetRef<Sprite> disabledSprite;
  std::vector<OperationBinding> onClick;
  UiEvent<> onClickEvent;
  UiEvent<> onDeniedEvent;
};

}  // namespace engine
