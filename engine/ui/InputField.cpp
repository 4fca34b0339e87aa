/*
 * Edits UTF-8 text by whole characters and ties the field's focus to the UiSystem's selected
 * object. Typing and erasing both go through SetText, so the limit and the change event are
 * handled in one place. Submit reports the text before it gives up the selection.
 */
#include "engine/ui/InputField.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {

// Every byte of a multi-byte UTF-8 character after the first has the top bits 10.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte length of the first `characters` characters.
std::size_t Utf8Prefix(std::string_view text, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    // Stops at the first byte of the character after the last one kept, so a character is never
    // split: for "aéb" and 2 characters it stops at byte 3, behind both bytes of "é".
    if (!IsContinuationByte(text[at]) && seen++ == characters) break;
  }
  return at;
}

}  // namespace

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += IsContinuationByte(c) ? 0 : 1;
  return count;
}

void InputField::Select() {
  if (auto* ui = world().Find<UiSystem>()) ui->SetSelectedObject(&object());
}

bool InputField::IsFocused() const {
  const auto* ui = world().Find<UiSystem>();
  return ui && ui->selectedObject() == &object();
}

void InputField::SetText(std::string value) {
  if (characterLimit > 0) value.resize(Utf8Prefix(value, static_cast<std::size_t>(characterLimit)));
  // Compared after the cut, so typing into a full field changes nothing and raises no event.
  if (value == text) return;
  text = std::move(value);
  onValueChanged.Invoke(text);
}

void InputField::AppendText(std::string_view typed) { SetText(text + std::string(typed)); }

void InputField::EraseLastCharacter() {
  if (text.empty()) return;
  std::size_t cut = text.size() - 1;
  while (cut > 0 && IsContinuationByte(text[cut])) --cut;
  SetText(text.substr(0, cut));
}

void InputField::Submit() {
  onEndEdit.Invoke(text);
  // Checked after the listeners ran, so a selection that one of them moved elsewhere is left
  // alone.
  if (auto* ui = world().Find<UiSystem>(); ui && ui->selectedObject() == &object()) ui->SetSelectedObject(nullptr);
}

void InputField::Describe(TypeBuilder<InputField>& type) {
  type.Name("InputField");
  type.Field("text", &InputField::text);
  type.Field("placeholder", &InputField::placeholder);
  type.Field("characterLimit", &InputField::characterLimit);
  type.Field("fontSize", &InputField::fontSize);
  type.Field("textColor", &InputField::textColor);
  type.Field("placeholderColor", &InputField::placeholderColor);
  type.Field("alignment", &InputField::alignment);
  type.Operation("Select", &InputField::Select);
  type.Operation("Submit", &InputField::Submit);
}

}  // namespace engine
