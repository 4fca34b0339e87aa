#pragma once
// A sprite drawn in its rectangle, optionally keeping the sprite's proportions, optionally only
// partly filled (progress bars, cooldown rings).
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Assets.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiGraphic.hpp"
#include "engine/ui/UiRect.hpp"

namespace engine {

enum class FillMethod {
  Horizontal,  // grows from the left edge
  Vertical,    // grows from the bottom edge
  Radial360,   // sweeps clockwise from twelve o'clock
};

template <>
struct EnumNames<FillMethod> {
  static constexpr std::array<std::pair<FillMethod, std::string_view>, 3> entries{{
      {FillMethod::Horizontal, "Horizontal"},
      {FillMethod::Vertical, "Vertical"},
      {FillMethod::Radial360, "Radial360"},
  }};
};

class Image : public UiGraphic {
 public:
  // Layout
  // The part of `rect` the sprite covers: all of it, or the centred largest box of the sprite's
  // proportions when preserveAspect.
  UiRect SpriteRect(const UiRect& rect) const;
  float ClampedFill() const;

  static void Describe(TypeBuilder<Image>& type);

  AssetRef<Sprite> sprite;
  bool preserveAspect = false;
  float fillAmount = 1.0f;  // 0..1
  FillMethod fillMethod = FillMethod::Horizontal;
};

}  // namespace engine
