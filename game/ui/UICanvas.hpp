#pragma once
// The overlay canvas's click sound: a press that begins over the overlay while a button is the
// selected element plays the button sound once. On a phone only the first touch counts.
#include <vector>

#include "engine/core/Component.hpp"

namespace game {

class UICanvas : public engine::Component {
 public:
  // Hooks
  void onFrame() override;

  void CheckForUIButtonClick();

  std::vector<engine::Handle<engine::Object>> panels;

  static void Describe(engine::TypeBuilder<UICanvas>& type);
};

}  // namespace game
