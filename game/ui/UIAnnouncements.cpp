/*
 * Copies the template slot into the container for each message and writes text and colour on the
 * copy, leaving the template as it was.
 */
#include "game/ui/UIAnnouncements.hpp"

#include "engine/core/World.hpp"
#include "game/foundation/SingleInstance.hpp"

namespace game {

void UIAnnouncements::Describe(engine::TypeBuilder<UIAnnouncements>& type) {
  type.Name("UIAnnouncements");
  type.Field("panel", &UIAnnouncements::panel);
  type.Field("slot", &UIAnnouncements::slot);
  type.Field("content", &UIAnnouncements::content);
}

void UIAnnouncements::onCreate() { KeepFirstLiveInstance(singleton, *this); }

void UIAnnouncements::Show(const std::string& text, const engine::Color& color) {
  // Without a template or a container the message is dropped before anything is spawned.
  if (!slot || !content) return;
  engine::Object& copy = world().Spawn(slot->object(), &content->object());
  auto* message = copy.GetComponent<UISlotAnnounce>();
  if (!message || !message->textMessage) return;
  message->textMessage->text = text;
  message->textMessage->color = color;
}

}  // namespace game
