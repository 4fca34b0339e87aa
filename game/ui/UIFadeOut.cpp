/*
 * Waits out the delay, records the starting alphas on the first frame past it, then sets each
 * graphic to its recorded alpha times the share of the fade still left. Alphas and graphics are
 * paired by position, so the fade relies on the order of the graphics staying the same once it has
 * begun.
 */
#include "game/ui/UIFadeOut.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiGraphic.hpp"

namespace game {

void UIFadeOut::Describe(engine::TypeBuilder<UIFadeOut>& type) {
  type.Name("UIFadeOut");
  type.Field("delay", &UIFadeOut::delay);
  type.Field("duration", &UIFadeOut::duration);
}

void UIFadeOut::onBegin() { startTime_ = world().time().time; }

void UIFadeOut::onFrame() {
  const auto elapsed = static_cast<float>(world().time().time - startTime_);
  if (elapsed < delay) return;
  const std::vector<engine::UiGraphic*> graphics = object().GetComponentsInChildren<engine::UiGraphic>(true);
  if (!fading_) {
    // The alphas as the message was shown, colour set after the copy was made included.
    fading_ = true;
    for (const engine::UiGraphic* graphic : graphics) {
      const auto* text = dynamic_cast<const engine::Text*>(graphic);
      startAlphas_.push_back({graphic->color.a, text ? text->effectColor.a : 0.0f});
    }
  }
  // With delay and duration both 0.5, 0.75 seconds gives 1 - 0.25 / 0.5 = 0.5, half the starting
  // alpha. A duration of zero or less skips the division and clears at once.
  const float left = duration > 0.0f ? std::clamp(1.0f - (elapsed - delay) / duration, 0.0f, 1.0f) : 0.0f;
  for (std::size_t i = 0; i < graphics.size() && i < startAlphas_.size(); ++i) {
    graphics[i]->color.a = startAlphas_[i].first * left;
    // A text's outline or shadow goes with it.
    if (auto* text = dynamic_cast<engine::Text*>(graphics[i])) text->effectColor.a = startAlphas_[i].second * left;
  }
}

}  // namespace game
