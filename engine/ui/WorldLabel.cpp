/*
 * Turns a label's world position into a plate of four screen corners and shifts it to where it can
 * be read. Place projects the plate and enlarges it when its text would be too small; KeepClearOf
 * then moves a placement below shields, and KeepOnScreen brings one back over the screen's edges.
 * Corners run bottom-left, bottom-right, top-right, top-left, an order that PointAt and QuadArea
 * depend on. A placement that is not visible passes through these steps unmoved.
 */
#include "engine/ui/WorldLabel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {

float Cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Screen pixels per world unit across the view at `point`. The gradient of the depth is the
// camera's forward; a step perpendicular to it moves the projection by pixelsPerUnit per unit
// for a perspective and an orthographic camera alike, wherever on screen the point is.
float PixelsPerUnitFacingCamera(const ScreenProjection& project, Vec3 point, Vec3 projected) {
  // The step grows with depth, 0.5 units at depth 50, so that the difference between two
  // projections does not drown in float rounding.
  const float step = 0.01f * std::max(1.0f, std::abs(projected.z));
  const Vec3 dx = (project(point + Vec3(step, 0.0f, 0.0f)) - projected) / step;
  const Vec3 dy = (project(point + Vec3(0.0f, step, 0.0f)) - projected) / step;
  const Vec3 dz = (project(point + Vec3(0.0f, 0.0f, step)) - projected) / step;
  // The z parts hold the change of depth per unit along each world axis, which together form the
  // gradient.
  Vec3 forward = Normalized(Vec3(dx.z, dy.z, dz.z));
  // A projection without depth: take the camera to look along +z.
  if (forward == Vec3(0.0f)) forward = kForward;
  Vec3 across = Normalized(glm::cross(kUp, forward));
  // Looking straight up or down makes forward parallel to kUp and their cross product zero, so
  // kRight takes its place.
  if (across == Vec3(0.0f)) across = Normalized(glm::cross(kRight, forward));
  const Vec3 upward = glm::cross(forward, across);
  auto screenStep = [&](Vec3 direction) {
    return Vec2(dx) * direction.x + Vec2(dy) * direction.y + Vec2(dz) * direction.z;
  };
  // The cross product is the screen area of one square world unit, and its root is the length of
  // one unit: steps of (50, 0) and (0, 50) give 2500, so 50 pixels.
  return std::sqrt(std::abs(Cross2(screenStep(across), screenStep(upward))));
}

// Sums the cross products around the edges, which gives twice the signed area. The absolute value
// makes the winding irrelevant.
float QuadArea(const std::array<Vec2, 4>& corners) {
  float twice = 0.0f;
  for (std::size_t i = 0; i < corners.size(); ++i) twice += Cross2(corners[i], corners[(i + 1) % corners.size()]);
  return std::abs(twice) * 0.5f;
}

// The screen box around the plate's corners.
void PlateBounds(const WorldLabelPlacement& placement, Vec2& low, Vec2& high) {
  low = high = placement.corners[0];
  for (Vec2 corner : placement.corners) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
}

}  // namespace

// Blends along the bottom and top edges, then between them, so it also follows a plate skewed by
// perspective: (0, 0) is corner 0 and (1, 1) is corner 2.
Vec2 WorldLabelPlacement::PointAt(Vec2 fraction) const {
  const Vec2 bottom = corners[0] + (corners[1] - corners[0]) * fraction.x;
  const Vec2 top = corners[3] + (corners[2] - corners[3]) * fraction.x;
  return bottom + (top - bottom) * fraction.y;
}

void WorldLabel::onEnabled() {
  // Without a UiSystem nothing happens; one created later adopts the label itself.
  if (auto* ui = world().Find<UiSystem>()) ui->AddLabel(*this);
}

void WorldLabel::onDisabled() {
  if (auto* ui = world().Find<UiSystem>()) ui->RemoveLabel(*this);
}

Vec3 WorldLabel::anchorPosition() const { return transform().position() + offset; }

WorldLabelPlacement WorldLabel::Place(const ScreenProjection& project, float pixelRatio) const {
  WorldLabelPlacement placement = PlaceAtWorldSize(project);
  const float textPixels = fontSize * placement.pixelsPerUnit;
  // Converts logical pixels to surface pixels: a minimum of 12 at ratio 2 asks for 24.
  const float leastPixels = minTextHeight * std::max(pixelRatio, 0.0f);
  if (!placement.visible || textPixels <= 0.0f || textPixels >= leastPixels) return placement;
  const float growth = leastPixels / textPixels;
  // Text 12 pixels high that needs 24 doubles each corner's distance from the centre, so the plate
  // grows with its text.
  for (Vec2& corner : placement.corners) corner = placement.center + (corner - placement.center) * growth;
  placement.pixelsPerUnit *= growth;
  return placement;
}

WorldLabelPlacement WorldLabel::KeepClearOf(WorldLabelPlacement placement, const std::vector<UiRect>& shields) {
  // A small gap, so the plate does not touch what it gave way to.
  constexpr float kGap = 4.0f;
  if (!placement.visible) return placement;
  // Moving only down ends: each pass puts the plate's top below one more shield.
  for (std::size_t pass = 0; pass <= shields.size(); ++pass) {
    Vec2 low, high;
    PlateBounds(placement, low, high);
    float drop = 0.0f;
    for (const UiRect& shield : shields) {
      const bool overlaps = low.x < shield.max().x && shield.min().x < high.x && low.y < shield.max().y &&
                            shield.min().y < high.y;
      // Takes the largest drop any overlapping shield asks for: a top at 100 and a shield starting
      // at 80 give 24, which leaves the top at 76.
      if (overlaps) drop = std::max(drop, high.y - (shield.min().y - kGap));
    }
    if (drop <= 0.0f) break;
    for (Vec2& corner : placement.corners) corner.y -= drop;
    placement.center.y -= drop;
  }
  return placement;
}

WorldLabelPlacement WorldLabel::KeepOnScreen(WorldLabelPlacement placement, Vec2 screen) {
  if (!placement.visible) return placement;
  Vec2 low, high;
  PlateBounds(placement, low, high);
  // A plate wholly off the screen stays with its anchor.
  if (high.x <= 0.0f || high.y <= 0.0f || low.x >= screen.x || low.y >= screen.y) return placement;
  // Back over the edge it crosses; a plate larger than the screen keeps its low edge on it.
  Vec2 move(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    if (low[axis] < 0.0f) {
      move[axis] = -low[axis];
    } else if (high[axis] > screen[axis]) {
      // On a screen 800 wide, a plate from 750 to 830 moves by -30. One from 100 to 1000 moves by
      // only -100, which puts its low edge at 0.
      move[axis] = std::max(screen[axis] - high[axis], -low[axis]);
    }
  }
  for (Vec2& corner : placement.corners) corner += move;
  placement.center += move;
  return placement;
}

WorldLabelPlacement WorldLabel::PlaceAtWorldSize(const ScreenProjection& project) const {
  WorldLabelPlacement placement;
  if (!project) return placement;
  const Vec3 anchor = anchorPosition();
  const Vec3 projected = project(anchor);
  placement.center = Vec2(projected);
  placement.depth = projected.z;
  // Written as a negation so that a NaN depth is rejected too. The centre and depth are already
  // set by then.
  if (!(projected.z > 0.0f)) return placement;
  const Vec2 half = size * 0.5f;
  if (faceCamera) {
    placement.pixelsPerUnit = PixelsPerUnitFacingCamera(project, anchor, projected);
    const Vec2 halfPixels = half * placement.pixelsPerUnit;
    placement.corners = {placement.center + Vec2(-halfPixels.x, -halfPixels.y), placement.center + Vec2(halfPixels.x, -halfPixels.y),
                         placement.center + Vec2(halfPixels.x, halfPixels.y), placement.center + Vec2(-halfPixels.x, halfPixels.y)};
    placement.visible = true;
    return placement;
  }
  const Vec3 right = transform().right() * half.x;
  const Vec3 up = transform().up() * half.y;
  const std::array<Vec3, 4> world{anchor - right - up, anchor + right - up, anchor + right + up, anchor - right + up};
  bool ahead = true;
  for (std::size_t i = 0; i < world.size(); ++i) {
    const Vec3 corner = project(world[i]);
    // One corner at or behind the camera hides the whole plate, since the outline would no longer
    // be a usable shape.
    ahead = ahead && corner.z > 0.0f;
    placement.corners[i] = Vec2(corner);
  }
  const float worldArea = size.x * size.y;
  // An average scale for a tilted plate: 2 by 1 units covering 20000 square pixels give 100. A
  // plate without area gets 0, which makes Place return it as it is.
  placement.pixelsPerUnit = worldArea > 0.0f ? std::sqrt(QuadArea(placement.corners) / worldArea) : 0.0f;
  placement.visible = ahead;
  return placement;
}

UiRect WorldLabel::SpriteArea() const {
  if (!sprite || text.empty() || size.x <= 0.0f) return {Vec2(0.0f), Vec2(1.0f)};
  // Areas are fractions of the plate. Beside text the sprite gets a square at the left: on a 4 by
  // 1 plate that is a quarter of the width.
  const float share = std::min(1.0f, size.y / size.x);
  return {Vec2(0.0f), Vec2(share, 1.0f)};
}

UiRect WorldLabel::TextArea() const {
  if (!sprite) return {Vec2(0.0f), Vec2(1.0f)};
  // The text takes what the sprite leaves, three quarters on a 4 by 1 plate and nothing on one no
  // wider than it is tall.
  const float share = SpriteArea().size.x;
  return {Vec2(share, 0.0f), Vec2(1.0f - share, 1.0f)};
}

void WorldLabel::Describe(TypeBuilder<WorldLabel>& type) {
  type.Name("WorldLabel");
  type.Field("text", &WorldLabel::text);
  type.Field("fontSize", &WorldLabel::fontSize);
  type.Field("bold", &WorldLabel::bold);
  type.Field("textColor", &WorldLabel::textColor);
  type.Field("effect", &WorldLabel::effect);
  type.Field("effectColor", &WorldLabel::effectColor);
  type.Field("sprite", &WorldLabel::sprite);
  type.Field("spriteColor", &WorldLabel::spriteColor);
  type.Field("size", &WorldLabel::size);
  type.Field("backgroundColor", &WorldLabel::backgroundColor);
  type.Field("cornerRadius", &WorldLabel::cornerRadius);
  type.Field("offset", &WorldLabel::offset);
  type.Field("faceCamera", &WorldLabel::faceCamera);
  type.Field("minTextHeight", &WorldLabel::minTextHeight);
}

}  // namespace engine
