#pragma once
// A one-line text box. Pressing it (or Select()) makes it the UI's selected object; text typed
// while it is selected goes into it. Its background is a Panel on the same object.
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class InputField : public Component {
 public:
  // Focus
  void Select();
  bool IsFocused() const;

  // Editing
  // Replaces the text (cut to characterLimit); onValueChanged hears of a change.
  void SetText(std::string value);
  void AppendText(std::string_view typed);
  // Removes the last character, not the last byte of a multi-byte one.
  void EraseLastCharacter();
  // Ends editing: onEndEdit hears the text and the field gives up the selection.
  void Submit();

  // Looks
  // What to draw: the text, or the placeholder while the text is empty.
  const std::string& shownText() const { return text.empty() ? placeholder : text; }

  static void Describe(TypeBuilder<InputField>& type);

  std::string text;
  std::string placeholder;
  int characterLimit = 0;  // in characters; 0 is unlimited
  float fontSize = 36.0f;  // canvas units
  Color textColor{0.1f, 0.1f, 0.1f, 1.0f};
  Color placeholderColor{0.5f, 0.5f, 0.5f, 1.0f};
  TextAlignment alignment = TextAlignment::MiddleLeft;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
};

// Characters, not bytes, of a UTF-8 text.
std::size_t Utf8Length(std::string_view text);

}  // namespace engine
