#include "Palette.hpp"
#include "Shading.hpp"
#include "Sprites.hpp"

namespace spritegen {
namespace {

const Color kSky = Hex(0x8FD3FF);
const Color kGrass = Hex(0x79C94B);
const Color kGlass = Hex(0xEAF6FF);
const Color kGlassEdge = Hex(0x3F5366);

// How the picture fills its square.
enum class Frame {
  Tile,      // a rounded tile with a margin, so launchers' masks keep its corners
  FullBleed  // sky and grass to every edge, the picture inside the middle 80% that any mask keeps
};

// Drawn on a 256-unit grid and scaled, so every size shows the same picture.
Canvas DrawIcon(int size, Frame frame = Frame::Tile) {
  using namespace palette;
  Canvas canvas(size, size);
  const bool bleed = frame == Frame::FullBleed;
  const float s = static_cast<float>(size) / 256.0f;
  const float k = bleed ? 0.84f : 1.0f;
  const auto at = [s, k](float x, float y) { return Vec2{((x - 128.0f) * k + 128.0f) * s, ((y - 128.0f) * k + 128.0f) * s}; };
  const auto units = [s, k](float length) { return length * k * s; };
  const float soft = std::max(1.0f, units(1.5f));

  // A square of sky above a grassy yard.
  const Shape tile = bleed ? RoundedBox(Vec2{128 * s, 128 * s}, {130 * s, 130 * s}, 0.0f)
                           : RoundedBox(at(128, 128), {units(116), units(116)}, units(44));
  const float horizon = at(0, 160).y;
  canvas.Fill(tile, LinearGradient(at(0, 12), at(0, 150), Lighten(kSky, 0.25f), kSky), soft);
  canvas.Fill(Intersect(tile, Below(horizon)), LinearGradient(at(0, 160), at(0, 244), kGrass, Darken(kGrass, 0.8f)), soft);
  canvas.Fill(Intersect(tile, Stroke(Below(horizon), units(3))), Lighten(kGrass, 0.3f), soft);

  // The bottle of orange juice, a little left of centre.
  const Shape glass = SmoothUnion(RoundedBox(at(112, 156), {units(50), units(66)}, units(26)),
                                  RoundedBox(at(112, 72), {units(20), units(24)}, units(8)), units(22));
  canvas.FillOutlined(glass, Solid(kGlass), kGlassEdge, units(7));
  const Shape inside = Grow(glass, -units(7));
  const Shape juice = Intersect(inside, Below(at(0, 118).y));
  canvas.Fill(juice, LinearGradient(at(68, 0), at(160, 0), Lighten(kOrange, 0.2f), Darken(kOrange, 0.82f)), soft);
  canvas.Fill(Intersect(inside, Stroke(Below(at(0, 119).y), units(5))), Lighten(kOrange, 0.4f), soft);
  canvas.Fill(Capsule(at(78, 126), at(78, 196), units(6)), kWhite, soft, 0.6f);
  canvas.Fill(Capsule(at(102, 58), at(102, 80), units(3.5f)), kWhite, soft, 0.8f);
  const Shape cap = RoundedBox(at(112, 40), {units(27), units(14)}, units(7));
  canvas.FillOutlined(cap, LinearGradient(at(0, 26), at(0, 54), Lighten(kOrange, 0.3f), Darken(kOrange, 0.85f)),
                      OutlineOf(kOrange), units(6));

  // An orange leaning on the bottle, bottom right, with its leaf.
  const Shape fruit = Circle(at(176, 182), units(46));
  DrawLitBody(canvas, fruit, kOrange, units(6), at(160, 164), units(76));
  DrawGloss(canvas, at(160, 164), {units(13), units(8)}, -40, 0.55f);
  canvas.FillOutlined(Leaf(at(180, 138), at(216, 118), units(16)), Solid(kLeaf), OutlineOf(kLeaf), units(4));
  return canvas;
}

}  // namespace

Canvas DrawIcon256() { return DrawIcon(256); }
Canvas DrawIcon64() { return DrawIcon(64); }

std::span<const SpriteRecipe> AllIcons() {
  static constexpr SpriteRecipe icons[] = {
      {"juiceyard_256.png", DrawIcon256},
      {"juiceyard_64.png", DrawIcon64},
  };
  return icons;
}

std::span<const SpriteRecipe> AllWebIcons() {
  static constexpr SpriteRecipe icons[] = {
      {"juiceyard-192.png", [] { return DrawIcon(192); }},
      {"juiceyard-512.png", [] { return DrawIcon(512); }},
      {"juiceyard-maskable-512.png", [] { return DrawIcon(512, Frame::FullBleed); }},
      // iOS rounds the corners itself and shows any transparency as black.
      {"apple-touch-icon.png", [] { return DrawIcon(180, Frame::FullBleed); }},
  };
  return icons;
}

}  // namespace spritegen
