#pragma once
// One shown message: it rises 6 canvas units every frame, whatever the frame time. Its template
// carries what ends it (a fade and a timed removal).
#include "engine/core/Component.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UISlotAnnounce : public engine::Component {
 public:
  static constexpr float kRisePerFrame = 6.0f;

  // Hooks
  void onFrame() override;

  engine::Handle<engine::RectTransform> rect;
  engine::Handle<engine::Text> textMessage;

  static void Describe(engine::TypeBuilder<UISlotAnnounce>& type);
};

}  // namespace game
