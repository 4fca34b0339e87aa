#include "Palette.hpp"
#include "Shading.hpp"
#include "Sprites.hpp"

namespace spritegen {
namespace {

constexpr float kOutline = 3.5f;

void DrawLeaf(Canvas& canvas, Vec2 from, Vec2 to, float width, Color color) {
  const Shape leaf = Leaf(from, to, width);
  canvas.FillOutlined(leaf, LinearGradient(from, to, Darken(color, 0.9f), Lighten(color, 0.2f)), OutlineOf(color),
                      kOutline - 0.5f);
  // The vein stops short of the tip so the leaf stays readable at small sizes.
  canvas.Fill(Capsule(from, from + (to - from) * 0.7f, 0.9f), Darken(color, 0.7f), 1.0f, 0.8f);
}

}  // namespace

Canvas DrawOrange() {
  using namespace palette;
  Canvas canvas(128, 128);
  const Vec2 centre = {64, 70};
  const Shape body = Circle(centre, 46);
  DrawLitBody(canvas, body, kOrange, kOutline, {46, 50}, 78);
  // Peel pores: a few faint dots in a fixed pattern.
  constexpr Vec2 pores[] = {{44, 80}, {56, 94}, {72, 88}, {84, 74}, {78, 100}, {92, 90}, {62, 78}, {50, 104},
                            {88, 58}, {68, 58}, {36, 66}, {98, 72}};
  for (Vec2 pore : pores) canvas.Fill(Circle(pore, 1.6f), Darken(kOrange, 0.75f), 1.0f, 0.35f);
  DrawGloss(canvas, {46, 50}, {13, 8}, -40, 0.55f);
  DrawGloss(canvas, {34, 66}, {3, 3}, 0, 0.45f);
  // The stalk scar and a single leaf.
  canvas.FillOutlined(Circle({64, 26}, 4), Solid(Hex(0x7A9A2A)), OutlineOf(kOrange), 2.0f);
  DrawLeaf(canvas, {66, 24}, {100, 12}, 15, kLeaf);
  return canvas;
}

Canvas DrawPomegrade() {
  using namespace palette;
  Canvas canvas(128, 128);
  const Vec2 centre = {64, 74};
  const Color crownColor = Darken(kPomegrade, 0.82f);
  // The crown sits behind the body so the body's outline overlaps its base.
  const Shape crown = Grow(Polygon({{47, 40}, {45, 16}, {55, 26}, {64, 10}, {73, 26}, {83, 16}, {81, 40}}), 1.5f);
  canvas.FillOutlined(crown, LinearGradient({64, 10}, {64, 40}, Lighten(crownColor, 0.15f), Darken(crownColor, 0.8f)),
                      OutlineOf(kPomegrade), kOutline);
  // The crown's open mouth, dark inside.
  canvas.Fill(Ellipse({64, 22}, {6, 3}), Darken(kPomegrade, 0.4f), 1.0f, 0.8f);
  const Shape body = SmoothUnion(Ellipse(centre, {47, 43}), Circle({64, 44}, 16), 10);
  DrawLitBody(canvas, body, kPomegrade, kOutline, {46, 56}, 80);
  DrawGloss(canvas, {44, 58}, {13, 8}, -40, 0.5f);
  DrawGloss(canvas, {33, 76}, {3, 3}, 0, 0.4f);
  return canvas;
}

Canvas DrawApple() {
  using namespace palette;
  Canvas canvas(128, 128);
  // Two lobes fused, a dimple at the stalk and a softer one underneath.
  Shape body = SmoothUnion(Circle({49, 62}, 31), Circle({79, 62}, 31), 12);
  body = SmoothUnion(body, Ellipse({64, 86}, {36, 28}), 16);
  body = SmoothSubtract(body, Circle({64, 28}, 9), 10);
  body = SmoothSubtract(body, Circle({64, 118}, 5), 8);
  canvas.Fill(Grow(Capsule({63, 44}, {68, 12}, 3.2f), kOutline - 1.0f), OutlineOf(kStem));
  canvas.Fill(Capsule({63, 44}, {68, 12}, 3.2f), kStem);
  DrawLitBody(canvas, body, kApple, kOutline, {44, 52}, 84);
  DrawGloss(canvas, {42, 50}, {11, 7}, -45, 0.55f);
  DrawGloss(canvas, {30, 68}, {3, 3}, 0, 0.45f);
  DrawLeaf(canvas, {70, 22}, {104, 12}, 16, Darken(kLeaf, 0.9f));
  return canvas;
}

}  // namespace spritegen
