#pragma once
// The root of a screen overlay: its object's rectangle is the whole screen, and it decides how
// canvas units (the units of every RectTransform below it) map to screen pixels.
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

enum class CanvasScaleMode {
  ConstantPixelSize,    // one canvas unit is scaleFactor pixels
  ScaleWithScreenSize,  // the reference resolution is stretched to the screen
};

template <>
struct EnumNames<CanvasScaleMode> {
  static constexpr std::array<std::pair<CanvasScaleMode, std::string_view>, 2> entries{{
      {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
      {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
  }};
};

class Canvas : public Component {
 public:
  // Hooks
  void onEnabled() override;
  void onDisabled() override;

  // Scaling
  // Pixels per canvas unit on a screen of this size.
  float ScaleFactor(Vec2 screenSize) const;
  // A canvas under another canvas is drawn and hit as part of its root's tree.
  bool IsRootCanvas() const;

  static void Describe(TypeBuilder<Canvas>& type);

  // A portrait phone screen: the overlay is laid out for it and scaled to the real one.
  Vec2 referenceResolution{1080.0f, 1920.0f};
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  // 0 follows the screen width, 1 the height; between, a logarithmic blend of the two.
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1.0f;
  // Higher orders draw on top and are hit first.
  int sortOrder = 0;
};

}  // namespace engine
