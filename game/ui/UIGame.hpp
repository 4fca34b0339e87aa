#pragma once
// The money counter: the profile's dollars, shown while the level is not complete.
#include "engine/core/Component.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UIGame : public engine::Component {
 public:
  // Hooks
  void onCreate() override;
  // Shows or hides the label's parent (the money panel) and rewrites the label.
  void onFrame() override;

  static inline engine::Handle<UIGame> instance;

  engine::Handle<engine::Text> textDollars;

  static void Describe(engine::TypeBuilder<UIGame>& type);
};

}  // namespace game
