#include "game/ui/UILoadingBar.hpp"

#include <algorithm>

#include "game/foundation/SceneLoader.hpp"

namespace game {

void UILoadingBar::onFrame() {
  if (!fill) return;
  const float progress = SceneLoader::singleton ? SceneLoader::singleton->LoadProgress() : 0.0f;
  // Never shown empty: the bar starts with a sliver so it reads as a bar.
  fill->fillAmount = std::clamp(0.05f + 0.95f * progress, 0.0f, 1.0f);
}

}  // namespace game
