#pragma once
// The overlay canvas's click sound: a press that begins over the overlay while a button is the
// selected element plays the button sound once, whether a finger or the mouse pressed it and
// whatever the platform. Of the fingers only the first touch counts.
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Input;
class UiSystem;
}  // namespace engine

namespace game {

class UICanvas : public engine::Component {
 public:
  // Hooks
  void onFrame() override;

  void CheckForUIButtonClick();

  std::vector<engine::Handle<engine::Object>> panels;

  static void Describe(engine::TypeBuilder<UICanvas>& type);

 private:
  static bool HasPressBegunOverUi(const engine::Input& input, const engine::UiSystem& ui);
};

}  // namespace game
