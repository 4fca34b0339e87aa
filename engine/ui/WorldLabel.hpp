#pragma once
// Text and pictures that belong to a place in the world (a press's panel, the truck's order
// board): a plate of `size` world units at the object, drawn over the 3D view. Facing the camera
// it stays an upright screen rectangle that shrinks with distance; otherwise it lies in the
// object's own right/up plane.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assets.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiRect.hpp"

namespace engine {

// World position to screen pixels (origin bottom-left) with z the depth ahead of the camera in
// world units; what a camera's WorldToScreenPoint gives.
using ScreenProjection = std::function<Vec3(Vec3)>;

struct WorldLabelPlacement {
  // A point of the plate: (0, 0) its bottom-left corner, (1, 1) its top-right one.
  Vec2 PointAt(Vec2 fraction) const;

  bool visible = false;  // false when the plate is not wholly ahead of the camera
  Vec2 center{0.0f};
  // Bottom-left, bottom-right, top-right, top-left, in screen pixels.
  std::array<Vec2, 4> corners{};
  float pixelsPerUnit = 0.0f;  // screen pixels per world unit at the label
  float depth = 0.0f;
};

class WorldLabel : public Component {
 public:
  // Hooks
  void onEnabled() override;
  void onDisabled() override;

  // Placement
  // `pixelRatio` is screen pixels per logical pixel, what minTextHeight is measured in.
  WorldLabelPlacement Place(const ScreenProjection& project, float pixelRatio = 1.0f) const;
  // The same placement moved down, as far as it takes, so that its plate lies under none of
  // `shields` (screen rectangles, origin bottom-left).
  static WorldLabelPlacement KeepClearOf(WorldLabelPlacement placement, const std::vector<UiRect>& shields);
  // A plate cut by the screen's edge, moved just far enough to lie wholly inside the screen
  // (`screen` in the plate's pixels); a plate wholly off the screen is left where it is.
  static WorldLabelPlacement KeepOnScreen(WorldLabelPlacement placement, Vec2 screen);
  // Where the sprite and the text go, as fractions of the plate: with both, the sprite takes a
  // square on the left and the text the rest.
  UiRect SpriteArea() const;
  UiRect TextArea() const;
  Vec3 anchorPosition() const;

  static void Describe(TypeBuilder<WorldLabel>& type);

  std::string text;
  float fontSize = 0.3f;  // world units
  bool bold = true;
  Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
  TextEffect effect = TextEffect::Outline;
  Color effectColor{0.0f, 0.0f, 0.0f, 0.8f};
  AssetRef<Sprite> sprite;
  Color spriteColor{1.0f, 1.0f, 1.0f, 1.0f};
  Vec2 size{1.0f, 0.5f};  // world units
  Color backgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
  float cornerRadius = 0.05f;  // world units
  Vec3 offset{0.0f, 0.0f, 0.0f};  // world units from the object
  bool faceCamera = true;
  // In logical pixels: a label whose text would be drawn smaller grows about its centre, so a
  // far or a small screen still shows it readably. 0 lets it shrink with distance.
  float minTextHeight = 0.0f;

 private:
  // The plate at its size in the world, before minTextHeight.
  WorldLabelPlacement PlaceAtWorldSize(const ScreenProjection& project) const;
};

}  // namespace engine
