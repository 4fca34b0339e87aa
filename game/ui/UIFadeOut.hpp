#pragma once
// Fades every overlay graphic of its object and below to nothing over `duration` seconds of game
// time, `delay` seconds after it begins, from the alpha each has when the fade starts. Messages
// use it so they leave the screen softly instead of vanishing.
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"

namespace game {

class UIFadeOut : public engine::Component {
 public:
  // Hooks
  void onBegin() override;
  void onFrame() override;

  float delay = 0.5f;
  float duration = 0.5f;

  static void Describe(engine::TypeBuilder<UIFadeOut>& type);

 private:
  double startTime_ = 0.0;
  bool fading_ = false;
  // The colour and the text effect alpha of each graphic.
  std::vector<std::pair<float, float>> startAlphas_;
};

}  // namespace game
