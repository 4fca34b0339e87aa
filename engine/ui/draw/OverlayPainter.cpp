/*
 * Turns canvases and world labels into shapes in one ImGui draw list. Begin comes first, since it
 * stores the list, screen size, framebuffer scale and optional UiSystem that the later calls
 * share. PaintCanvas sends each component of a canvas's objects to the painter for its kind, while
 * PaintLabels places, filters and depth-sorts labels before painting them. Both paths meet in the
 * same text and rounded-rectangle helpers. Shapes added later cover earlier ones, so the order of
 * calls is the stacking order.
 */
#include "engine/ui/draw/OverlayPainter.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Object.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/draw/OutlinePass.hpp"
#include "engine/ui/draw/OverlayFonts.hpp"
#include "engine/ui/draw/SpriteTextures.hpp"

namespace engine {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Points along the rectangle's border from twelve o'clock clockwise through `fill` of a turn,
// with the corners included so the filled shape keeps them.
std::vector<float> SweepAngles(float fill, ImVec2 halfSize) {
  // A quarter fill ends at 90 degrees and gets 12 steps of 7.5 degrees. On a square the corners
  // lie at 45, 135, 225 and 315 degrees, so that fill adds just the first. Where a corner falls on
  // an existing step, the fan merely gains a triangle without area.
  const float end = fill * kTwoPi;
  std::vector<float> angles;
  const int steps = std::max(2, static_cast<int>(std::ceil(48.0f * fill)));
  for (int i = 0; i <= steps; ++i) angles.push_back(end * static_cast<float>(i) / static_cast<float>(steps));
  // x comes before y because angles start at twelve o'clock; the other three corners are this
  // angle mirrored about the axes.
  const float corner = std::atan2(halfSize.x, halfSize.y);
  for (float angle : {corner, kTwoPi * 0.5f - corner, kTwoPi * 0.5f + corner, kTwoPi - corner}) {
    if (angle < end) angles.push_back(angle);
  }
  std::sort(angles.begin(), angles.end());
  return angles;
}

}  // namespace

ImU32 ToImColor(const Color& color) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a));
}

// Keeps bare pointers, so the list and the UiSystem must outlive the painting that follows. A null
// ui is allowed: buttons then report their own state.
void OverlayPainter::Begin(ImDrawList& list, Vec2 screenSize, Vec2 framebufferScale, const UiSystem* ui) {
  list_ = &list;
  screenSize_ = screenSize;
  // Both scales are divisors in the ToImGui conversions, so zero must not get through.
  framebufferScale_ = glm::max(framebufferScale, Vec2(0.01f));
  ui_ = ui;
}

// On a screen 1080 pixels high with a scale of 2, the point (100, 80) becomes (50, 500): y is
// flipped in pixels first, then both axes are divided.
ImVec2 OverlayPainter::ToImGui(Vec2 point) const {
  return {point.x / framebufferScale_.x, (screenSize_.y - point.y) / framebufferScale_.y};
}

std::pair<ImVec2, ImVec2> OverlayPainter::ToImGui(const UiRect& rect) const {
  return {ToImGui(Vec2(rect.position.x, rect.position.y + rect.size.y)), ToImGui(Vec2(rect.position.x + rect.size.x, rect.position.y))};
}

// ---- Canvases -----------------------------------------------------------------------------

void OverlayPainter::PaintCanvas(const Canvas& canvas) {
  // Rectangles come from ScreenRectOf with the screen size, so this factor is applied only to
  // lengths the components state themselves: font sizes, effect distances and corner radii.
  const float scale = canvas.ScaleFactor(screenSize_);
  for (const Object* object : DrawOrder(canvas)) PaintObject(*object, scale);
}

// The turn of an element about the screen's z axis: where its rotation takes the x axis.
static float ScreenAngleOf(const Object& object) {
  const Vec3 x = object.transform().rotation() * Vec3(1.0f, 0.0f, 0.0f);
  return std::atan2(x.y, x.x);
}

// A button tints the panels and images on its own object; texts and input fields keep their
// colours. Components are painted in stored order, so a later one covers an earlier one.
void OverlayPainter::PaintObject(const Object& object, float scale) {
  const UiRect rect = ScreenRectOf(object, screenSize_);
  Color tint{1.0f};
  const std::shared_ptr<Sprite>* swapped = nullptr;
  if (const auto* button = object.GetComponent<Button>()) {
    const ButtonState state = ui_ ? ui_->StateOf(*button) : button->state();
    tint = button->TintFor(state);
    if (state == ButtonState::Disabled && button->disabledSprite) swapped = &button->disabledSprite.asset;
  }
  for (const auto& component : object.components()) {
    if (const auto* graphic = dynamic_cast<const UiGraphic*>(component.get()); graphic && !graphic->enabled) continue;
    if (const auto* panel = dynamic_cast<const Panel*>(component.get())) {
      PaintPanel(*panel, rect, tint, scale);
    } else if (const auto* image = dynamic_cast<const Image*>(component.get())) {
      PaintImage(*image, rect, tint, swapped, ScreenAngleOf(object));
    } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
      PaintText(text->text, rect,
                {text->fontSize * scale, text->bold, text->alignment, text->color, text->effect, text->effectColor,
                 text->effectDistance * scale, text->wrap});
    } else if (const auto* field = dynamic_cast<const InputField*>(component.get())) {
      PaintInputField(*field, rect, scale);
    }
  }
}

void OverlayPainter::PaintPanel(const Panel& panel, const UiRect& rect, Color tint, float scale) {
  const auto [min, max] = ToImGui(rect);
  const ImU32 color = ToImColor(panel.color * tint);
  const float rounding = ToImGuiLength(panel.cornerRadius * scale);
  if (ImTextureID texture = textures_.Get(panel.sprite.asset)) {
    list_->AddImageRounded(texture, min, max, ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f), color, rounding);
  } else {
    PaintRoundedRect(min, max, color, rounding);
  }
}

// Seven quads: a cross of the atlas's white texel and a corner disc in each corner, where
// ImGui's path would be a polygon of some hundred and fifty triangles.
void OverlayPainter::PaintRoundedRect(ImVec2 min, ImVec2 max, ImU32 color, float rounding) {
  const OverlayFonts::Area& disc = fonts_.roundedCorner();
  // Keeps the radius a point short of half the shorter side, so the middle bars stay at least two
  // points thick: a 100 by 40 box with rounding 30 gets 19.
  const float r = std::min({rounding, (max.x - min.x) * 0.5f - 1.0f, (max.y - min.y) * 0.5f - 1.0f});
  if (r < 1.0f || disc.empty()) {
    list_->AddRectFilled(min, max, color, rounding);
    return;
  }
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  // The reserve has to match the seven PrimRectUV calls below exactly, as they write through the
  // list's raw pointers. The pieces meet without overlapping, so a translucent colour is blended
  // only once.
  list_->PrimReserve(7 * 6, 7 * 4);
  list_->PrimRectUV(ImVec2(min.x + r, min.y), ImVec2(max.x - r, max.y), white, white, color);
  list_->PrimRectUV(ImVec2(min.x, min.y + r), ImVec2(min.x + r, max.y - r), white, white, color);
  list_->PrimRectUV(ImVec2(max.x - r, min.y + r), ImVec2(max.x, max.y - r), white, white, color);
  // The disc's centre is its area's maximum corner: each corner's inner side maps there.
  const ImVec2 outer(disc.u0, disc.v0), inner(disc.u1, disc.v1);
  // One quarter disc serves all four corners: swapping u mirrors it for the right side, swapping v
  // for the bottom.
  list_->PrimRectUV(min, ImVec2(min.x + r, min.y + r), outer, inner, color);
  list_->PrimRectUV(ImVec2(max.x - r, min.y), ImVec2(max.x, min.y + r), ImVec2(inner.x, outer.y), ImVec2(outer.x, inner.y), color);
  list_->PrimRectUV(ImVec2(min.x, max.y - r), ImVec2(min.x + r, max.y), ImVec2(outer.x, inner.y), ImVec2(inner.x, outer.y), color);
  list_->PrimRectUV(ImVec2(max.x - r, max.y - r), max, inner, outer, color);
}

void OverlayPainter::PaintImage(const Image& image, const UiRect& rect, Color tint, const std::shared_ptr<Sprite>* sprite,
                                float angle) {
  const UiRect spriteRect = image.SpriteRect(rect);
  const auto [min, max] = ToImGui(spriteRect);
  const ImU32 color = ToImColor(image.color * tint);
  const float fill = image.ClampedFill();
  if (fill <= 0.0f) return;
  ImTextureID texture = textures_.Get(sprite ? *sprite : image.sprite.asset);
  // Only a full image is turned; a partial fill goes on to the upright branches. The threshold
  // ignores rounding noise: 1e-4 radians moves a point 1000 pixels from the centre by a tenth of a
  // pixel.
  if (std::abs(angle) > 1e-4f && fill >= 1.0f) {
    PaintRotatedImage(texture, spriteRect, angle, color);
    return;
  }
  if (image.fillMethod == FillMethod::Radial360 && fill < 1.0f) {
    PaintRadialFill(texture, min, max, fill, color);
    return;
  }
  ImVec2 drawMin = min, drawMax = max, uvMin(0.0f, 0.0f), uvMax(1.0f, 1.0f);
  // Position and texture coordinate shrink together, so the sprite is cropped, not squeezed. At a
  // fill of 0.25 an image 200 points wide is drawn 50 wide with u ending at 0.25.
  if (image.fillMethod == FillMethod::Horizontal) {
    drawMax.x = min.x + (max.x - min.x) * fill;
    uvMax.x = fill;
  } else if (image.fillMethod == FillMethod::Vertical) {
    // max.y is the lower edge, so this fill rises from the bottom: at 0.25 an image 100 points
    // tall keeps its lowest 25 and v starts at 0.75.
    drawMin.y = max.y - (max.y - min.y) * fill;
    uvMin.y = 1.0f - fill;
  }
  if (texture) list_->AddImage(texture, drawMin, drawMax, uvMin, uvMax, color);
  else list_->AddRectFilled(drawMin, drawMax, color);
}

// Turns the corners in y-up pixels and converts afterwards; turning them after the flip would
// reverse the direction. With half sizes 50 and 20, a quarter turn takes the top-left corner from
// (-50, 20) to (-20, -50) about the centre.
void OverlayPainter::PaintRotatedImage(ImTextureID texture, const UiRect& rect, float angle, ImU32 color) {
  const Vec2 centre = rect.center();
  const Vec2 half = rect.size * 0.5f;
  const float c = std::cos(angle), s = std::sin(angle);
  auto corner = [&](float x, float y) {
    const Vec2 local(x * half.x, y * half.y);
    return ToImGui(centre + Vec2(local.x * c - local.y * s, local.x * s + local.y * c));
  };
  // ImGui's order: top-left, top-right, bottom-right, bottom-left, with the sprite's top row up.
  const ImVec2 a = corner(-1, 1), b = corner(1, 1), d = corner(1, -1), e = corner(-1, -1);
  if (texture) {
    list_->AddImageQuad(texture, a, b, d, e, ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1), ImVec2(0, 1), color);
  } else {
    list_->AddQuadFilled(a, b, d, e, color);
  }
}

void OverlayPainter::PaintRadialFill(ImTextureID texture, ImVec2 min, ImVec2 max, float fill, ImU32 color) {
  const ImVec2 center((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
  const ImVec2 half((max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f);
  const ImVec2 size(max.x - min.x, max.y - min.y);
  // uvOf divides by both sides, so an empty rectangle has to leave here.
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  const bool textured = texture != nullptr;
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  auto uvOf = [&](ImVec2 p) { return textured ? ImVec2((p.x - min.x) / size.x, (p.y - min.y) / size.y) : white; };
  auto borderPoint = [&](float angle) {
    const ImVec2 direction(std::sin(angle), -std::cos(angle));
    // The ray ends at whichever side it meets first, the smaller quotient: with halves of 50 at 45
    // degrees, 50 / 0.707 gives about 70.7, the corner. A component near zero never meets its side
    // and counts as FLT_MAX; both cannot be that small at once.
    const float reach = std::min(std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : FLT_MAX,
                                 std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : FLT_MAX);
    return ImVec2(center.x + direction.x * reach, center.y + direction.y * reach);
  };
  const std::vector<float> angles = SweepAngles(fill, half);
  if (textured) list_->PushTextureID(texture);
  const int triangles = static_cast<int>(angles.size()) - 1;
  // PrimReserve books indices on the current draw command, so the texture has to be pushed before
  // it. PrimVtx adds one vertex and one index, hence the equal counts. SweepAngles gives at least
  // three angles, so at least two triangles.
  list_->PrimReserve(triangles * 3, triangles * 3);
  for (int i = 0; i < triangles; ++i) {
    const ImVec2 a = borderPoint(angles[i]);
    const ImVec2 b = borderPoint(angles[i + 1]);
    list_->PrimVtx(center, uvOf(center), color);
    list_->PrimVtx(a, uvOf(a), color);
    list_->PrimVtx(b, uvOf(b), color);
  }
  if (textured) list_->PopTextureID();
}

void OverlayPainter::PaintInputField(const InputField& field, const UiRect& rect, float scale) {
  const float pixels = field.fontSize * scale;
  const float padding = pixels * 0.3f;
  const UiRect inner{rect.position + Vec2(padding, 0.0f), rect.size - Vec2(2.0f * padding, 0.0f)};
  const bool empty = field.text.empty();
  PaintText(field.shownText(), inner, {pixels, false, field.alignment, empty ? field.placeholderColor : field.textColor});
  if (!field.IsFocused()) return;
  // The caret sits after the text (or at the start, before a placeholder).
  ImFont* font = fonts_.Pick(pixels, false);
  const float size = ToImGuiLength(pixels);
  // CalcTextSizeA answers in ImGui points while AlignBlock works in framebuffer pixels, so the
  // width is scaled back. The font has to be the regular weight PaintText used above, or the caret
  // would miss the text's end.
  const float width = empty ? 0.0f : font->CalcTextSizeA(size, FLT_MAX, 0.0f, field.text.c_str()).x * framebufferScale_.x;
  const Vec2 block = AlignBlock(field.alignment, inner, Vec2(width, pixels));
  const ImVec2 top = ToImGui(block + Vec2(width + 1.0f, pixels));
  const ImVec2 bottom = ToImGui(block + Vec2(width + 1.0f + std::max(1.0f, pixels / 16.0f), 0.0f));
  list_->AddRectFilled(top, bottom, ToImColor(field.textColor));
}

// ---- Text ---------------------------------------------------------------------------------

void OverlayPainter::PaintText(const std::string& given, const UiRect& rect, const TextStyle& style) {
  if (given.empty() || style.pixels < 1.0f) return;
  ImFont* font = fonts_.Pick(style.pixels, style.bold);
  // Pick is asked in framebuffer pixels but layout runs in points: 32 pixel text at a scale of 2
  // is laid out at 16.
  const float size = ToImGuiLength(style.pixels);
  const std::string text = style.wrap ? WrapAtSpaces(given, font, size, ToImGuiLength(rect.size.x)) : given;
  const ImVec2 block = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str(), text.c_str() + text.size());
  const auto [min, max] = ToImGui(rect);
  const Vec2 fractions = AlignmentFractions(style.alignment);
  // Down from the top in ImGui space: an upper alignment (fraction 1) starts at the top.
  const ImVec2 topLeft(min.x, min.y + (max.y - min.y - block.y) * (1.0f - fractions.y));
  const float width = max.x - min.x;
  const float d = ToImGuiLength(style.effectPixels);
  const ImU32 effectColor = ToImColor(style.effectColor);
  if (style.effect == TextEffect::Shadow) {
    PaintTextLines(text, font, size, topLeft, width, fractions.x, effectColor, ImVec2(d, d));
  } else if (style.effect == TextEffect::Outline && outline_ && outline_->Begin(*list_, *font, size, style.effectPixels, d)) {
    // Taken after Begin so that End receives the outline's glyphs alone; anything else added
    // before End would be handed to it as well.
    const int firstVertex = list_->VtxBuffer.Size;
    PaintTextLines(text, font, size, topLeft, width, fractions.x, effectColor, ImVec2(0.0f, 0.0f));
    outline_->End(*list_, firstVertex, d);
  } else if (style.effect == TextEffect::Outline) {
    // Reached without an outline pass or when its Begin returns false; the text is then laid out
    // nine times in all.
    for (ImVec2 offset : {ImVec2(-d, 0), ImVec2(d, 0), ImVec2(0, -d), ImVec2(0, d), ImVec2(-d, -d), ImVec2(d, -d),
                          ImVec2(-d, d), ImVec2(d, d)}) {
      PaintTextLines(text, font, size, topLeft, width, fractions.x, effectColor, offset);
    }
  }
  PaintTextLines(text, font, size, topLeft, width, fractions.x, ToImColor(style.color), ImVec2(0.0f, 0.0f));
}

// Breaks every line wider than `width` at its last space that fits; a word wider than the
// whole width stays on a line of its own.
std::string OverlayPainter::WrapAtSpaces(const std::string& text, ImFont* font, float size, float width) {
  // If every character were one unit wide, "aaa bbb ccc" at width 7 would first measure 11, be cut
  // at the second space, fit at 7, and come out as "aaa bbb" and "ccc" on two lines.
  std::string wrapped;
  std::size_t lineStart = 0;
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    std::size_t from = lineStart;
    while (from < lineEnd) {
      std::size_t cut = lineEnd;
      auto widthTo = [&](std::size_t end) { return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str() + from, text.c_str() + end).x; };
      // Steps back one space at a time until the piece fits. Stopping at a space no later than the
      // start keeps the cut beyond it, so the outer loop moves forward even with an overlong word.
      while (cut > from && widthTo(cut) > width) {
        const std::size_t space = text.rfind(' ', cut - 1);
        if (space == std::string::npos || space <= from) break;
        cut = space;
      }
      wrapped.append(text, from, cut - from);
      from = cut;
      while (from < lineEnd && text[from] == ' ') ++from;
      // Spaces at the break are dropped, and a line is opened only if text remains, so trailing
      // spaces add no empty line.
      if (from < lineEnd) wrapped += '\n';
    }
    if (lineEnd >= text.size()) break;
    wrapped += '\n';
    lineStart = lineEnd + 1;
  }
  return wrapped;
}

void OverlayPainter::PaintTextLines(const std::string& text, ImFont* font, float size, ImVec2 topLeft, float width,
                                    float alignX, ImU32 color, ImVec2 offset) {
  const char* line = text.c_str();
  const char* end = line + text.size();
  float y = topLeft.y;
  while (line <= end) {
    const char* lineEnd = std::find(line, end, '\n');
    const float lineWidth = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line, lineEnd).x;
    // Each line is aligned by its own width: 80 points of text in a width of 200 at alignX 0.5
    // starts 60 from the left.
    const ImVec2 at(topLeft.x + (width - lineWidth) * alignX + offset.x, y + offset.y);
    list_->AddText(font, size, at, color, line, lineEnd);
    y += size;
    line = lineEnd + 1;
  }
}

// ---- World labels -------------------------------------------------------------------------

void OverlayPainter::PaintLabels(const std::vector<WorldLabel*>& labels, const ScreenProjection& project,
                                 const std::vector<UiRect>& shields) {
  if (!project) return;
  std::vector<std::pair<const WorldLabel*, WorldLabelPlacement>> placed;
  for (const WorldLabel* label : labels) {
    // Shields are applied after the screen edges, so a label moved clear of a shield is not
    // clamped to the screen again.
    WorldLabelPlacement placement = WorldLabel::KeepClearOf(WorldLabel::KeepOnScreen(label->Place(project, framebufferScale_.y), screenSize_), shields);
    if (placement.visible) placed.emplace_back(label, placement);
  }
  // A stable sort keeps labels of equal depth in list order, so they do not swap places between
  // frames.
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.second.depth > b.second.depth; });
  for (const auto& [label, placement] : placed) PaintLabel(*label, placement);
}

void OverlayPainter::PaintLabel(const WorldLabel& label, const WorldLabelPlacement& placement) {
  auto at = [&](Vec2 fraction) { return ToImGui(placement.PointAt(fraction)); };
  auto area = [&](const UiRect& part) {
    // The plate's projected corners can come out in either order, so the box is rebuilt from the
    // smaller coordinates and absolute size. It stays in framebuffer pixels because ToImGui and
    // PaintText convert it themselves.
    const Vec2 a = placement.PointAt(part.min()), b = placement.PointAt(part.max());
    return UiRect{glm::min(a, b), glm::abs(b - a)};
  };
  if (label.backgroundColor.a > 0.0f) {
    const ImU32 color = ToImColor(label.backgroundColor);
    if (label.faceCamera) {
      const auto [min, max] = ToImGui(area({Vec2(0.0f), Vec2(1.0f)}));
      PaintRoundedRect(min, max, color, ToImGuiLength(label.cornerRadius * placement.pixelsPerUnit));
    } else {
      list_->AddQuadFilled(at({0, 0}), at({1, 0}), at({1, 1}), at({0, 1}), color);
    }
  }
  if (ImTextureID texture = textures_.Get(label.sprite.asset)) {
    const UiRect part = label.SpriteArea();
    const Vec2 low = part.min(), high = part.max();
    // Corners in ImGui order with the sprite's top row at the plate's top edge.
    list_->AddImageQuad(texture, at({low.x, high.y}), at({high.x, high.y}), at({high.x, low.y}), at({low.x, low.y}),
                        ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1), ImVec2(0, 1), ToImColor(label.spriteColor));
  }
  const float pixels = label.fontSize * placement.pixelsPerUnit;
  // Text goes into an upright box even when the plate is slanted. The effect is an eighteenth of
  // the font size, at least one pixel: 36 pixels gives 2.
  PaintText(label.text, area(label.TextArea()),
            {pixels, label.bold, TextAlignment::MiddleCenter, label.textColor, label.effect, label.effectColor,
             std::max(1.0f, pixels / 18.0f)});
}

}  // namespace engine
