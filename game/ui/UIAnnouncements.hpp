#pragma once
// Short coloured messages to the player: each Show puts a copy of the template slot into the
// container, where it rises and, by the template's own components, fades and ends.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/ui/UISlotAnnounce.hpp"

namespace game {

class UIAnnouncements : public engine::Component {
 public:
  // Hooks
  void onCreate() override;

  // Messages
  void Show(const std::string& text, const engine::Color& color);

  static inline engine::Handle<UIAnnouncements> singleton;

  engine::Handle<engine::Object> panel;
  engine::Handle<UISlotAnnounce> slot;
  engine::Handle<engine::Transform> content;

  static void Describe(engine::TypeBuilder<UIAnnouncements>& type);
};

}  // namespace game
