#pragma once
// The window that opens when the level is complete; its button goes on to the next level by way
// of the start scene.
#include "engine/core/Component.hpp"

namespace game {

class UIVictoryWindow : public engine::Component {
 public:
  void onCreate() override;

  void Open();
  // Loads the start scene at once; its scene loader then opens the level the profile names.
  void Continue();

  static inline engine::Handle<UIVictoryWindow> instance;

  engine::Handle<engine::Object> panel;

  static void Describe(engine::TypeBuilder<UIVictoryWindow>& type);
};

}  // namespace game
