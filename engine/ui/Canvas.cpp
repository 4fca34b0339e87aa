/*
 * Registers a canvas with the world's UiSystem while it is enabled and turns a screen size into
 * pixels per canvas unit. The layout code asks the root canvas for that factor, so one scale holds
 * for the whole tree below it.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

void Canvas::onEnabled() {
  if (auto* ui = world().Find<UiSystem>()) ui->AddCanvas(*this);
}

void Canvas::onDisabled() {
  if (auto* ui = world().Find<UiSystem>()) ui->RemoveCanvas(*this);
}

float Canvas::ScaleFactor(Vec2 screenSize) const {
  // The floor keeps the factor above zero, since RectTransform::AnchoredPositionFor divides by it.
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(scaleFactor, 0.0001f);
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f) {
    return 1.0f;
  }
  // Blending in log space keeps a screen twice as wide and half as tall at scale 1 for match 0.5.
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With a 1080x1920 reference, a 2160x1920 screen and match 0.5, the logs are 1 and 0, the blend
  // is 0.5 and the scale is about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::IsRootCanvas() const {
  // The walk starts at the parent, so the canvas does not count itself.
  for (const Object* above = object().parent(); above; above = above->parent()) {
    if (above->GetComponent<Canvas>()) return false;
  }
  return true;
}

void Canvas::Describe(TypeBuilder<Canvas>& type) {
  type.Name("Canvas");
  type.Field("referenceResolution", &Canvas::referenceResolution);
  type.Field("scaleMode", &Canvas::scaleMode);
  type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  type.Field("scaleFactor", &Canvas::scaleFactor);
  type.Field("sortOrder", &Canvas::sortOrder);
}

}  // namespace engine
