/*
 * Fits a sprite's box into the element's rectangle and keeps the fill amount within 0 to 1.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>

namespace engine {

UiRect Image::SpriteRect(const UiRect& rect) const {
  if (!preserveAspect || !sprite || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return rect;
  const float spriteAspect = sprite->aspect();
  Vec2 size = rect.size;
  // The side with room to spare shrinks: a square sprite in a 200x100 rectangle becomes 100x100,
  // with 50 left free on either side.
  if (rect.size.x / rect.size.y > spriteAspect) size.x = rect.size.y * spriteAspect;
  else size.y = rect.size.x / spriteAspect;
  return {rect.center() - size * 0.5f, size};
}

float Image::ClampedFill() const { return std::clamp(fillAmount, 0.0f, 1.0f); }

void Image::Describe(TypeBuilder<Image>& type) {
  type.Name("Image");
  type.Inherit<UiGraphic>();
  type.Field("sprite", &Image::sprite);
  type.Field("preserveAspect", &Image::preserveAspect);
  type.Field("fillAmount", &Image::fillAmount);
  type.Field("fillMethod", &Image::fillMethod);
}

}  // namespace engine
