#include <cmath>
#include <vector>

#include "Palette.hpp"
#include "Shading.hpp"
#include "Sprites.hpp"

namespace spritegen {
namespace {

constexpr float kOutline = 3.5f;
const Color kGlass = Hex(0xEAF6FF);
const Color kGlassEdge = Hex(0x5A7187);

Canvas DrawBottle(Color juice) {
  Canvas canvas(128, 128);
  const Shape glass = SmoothUnion(RoundedBox({64, 82}, {27, 36}, 14), RoundedBox({64, 36}, {11, 14}, 4), 12);
  canvas.FillOutlined(glass, Solid(kGlass), kGlassEdge, kOutline);
  // The juice fills the body up to the shoulder, its surface a lighter band.
  const Shape inside = Grow(glass, -4);
  const Shape juiceShape = Intersect(inside, Below(56));
  canvas.Fill(juiceShape, LinearGradient({40, 0}, {92, 0}, Lighten(juice, 0.2f), Darken(juice, 0.82f)));
  canvas.Fill(Intersect(inside, Stroke(Below(57), 3)), Lighten(juice, 0.35f));
  canvas.Fill(Crescent(juiceShape, {-6, -6}), Darken(juice, 0.7f), 6.0f, 0.4f);
  // A white label carrying the fruit's colour, so the bottle reads even in a small icon.
  const Shape label = RoundedBox({64, 88}, {21, 15}, 5);
  canvas.FillOutlined(label, Solid(palette::kWhite), Darken(juice, 0.7f), 2.0f);
  canvas.FillOutlined(Circle({64, 90}, 8), Solid(juice), OutlineOf(juice), 1.5f);
  canvas.Fill(Leaf({65, 82}, {74, 77}, 5), palette::kLeaf);
  // Glass shine down the left side and on the neck.
  canvas.Fill(Capsule({45, 62}, {45, 104}, 3.5f), palette::kWhite, 1.0f, 0.65f);
  canvas.Fill(Capsule({58, 30}, {58, 42}, 2.0f), palette::kWhite, 1.0f, 0.8f);
  // The cap, ridged, in the juice's own colour.
  const Color capColor = juice;
  const Shape cap = RoundedBox({64, 18}, {15, 8}, 4);
  canvas.FillOutlined(cap, LinearGradient({0, 10}, {0, 26}, Lighten(capColor, 0.3f), Darken(capColor, 0.88f)),
                      OutlineOf(juice), kOutline);
  for (float x : {54.0f, 60.0f, 66.0f, 72.0f})
    canvas.Fill(Capsule({x + 1, 13}, {x + 1, 23}, 1.0f), Darken(capColor, 0.7f), 1.0f, 0.45f);
  return canvas;
}

void DrawBill(Canvas& canvas, Vec2 centre, float degrees, Color base) {
  const auto place = [&](Shape shape) { return Rotate(std::move(shape), centre, degrees); };
  const Color light = Lighten(base, 0.45f);
  const Color ink = Darken(base, 0.5f);
  canvas.FillOutlined(place(RoundedBox(centre, {52, 30}, 6)),
                      LinearGradient(centre - Vec2{0, 30}, centre + Vec2{0, 30}, Lighten(base, 0.12f), Darken(base, 0.9f)),
                      OutlineOf(base), 3.0f);
  canvas.Fill(place(Stroke(RoundedBox(centre, {44, 22}, 4), 2.0f)), light, 1.0f, 0.8f);
  for (Vec2 corner : {Vec2{-36, -14}, Vec2{36, -14}, Vec2{-36, 14}, Vec2{36, 14}})
    canvas.Fill(place(Circle(centre + corner, 3.5f)), light, 1.0f, 0.9f);
  canvas.Fill(place(Ellipse(centre, {16, 18})), light);
  // The dollar sign: two arcs make the S, a bar runs through it.
  const float r = 5.5f;
  const Shape dollar = Union(Union(Arc(centre - Vec2{0, r}, r, 90, 330, 3.4f), Arc(centre + Vec2{0, r}, r, -90, 150, 3.4f)),
                             Capsule(centre - Vec2{0, 14}, centre + Vec2{0, 14}, 1.5f));
  canvas.Fill(place(dollar), ink);
}

}  // namespace

Canvas DrawOrangeBottle() { return DrawBottle(palette::kOrange); }
Canvas DrawPomegradeBottle() { return DrawBottle(palette::kPomegrade); }
Canvas DrawAppleBottle() { return DrawBottle(palette::kApple); }

Canvas DrawMoney() {
  Canvas canvas(128, 128);
  // A second bill peeking out behind makes it read as money rather than a ticket.
  DrawBill(canvas, {66, 56}, 12, Darken(palette::kMoney, 0.88f));
  DrawBill(canvas, {62, 72}, -8, palette::kMoney);
  return canvas;
}

Canvas DrawCoin() {
  using namespace palette;
  Canvas canvas(128, 128);
  const Color gold = kBuckle;
  const Color rim = Darken(gold, 0.72f);
  // The coin's edge shows as a darker band below its face.
  canvas.FillOutlined(Circle({64, 70}, 52), Solid(rim), OutlineOf(gold), 4.0f);
  canvas.Fill(Circle({64, 62}, 52), RadialGradient({48, 42}, 80, Lighten(gold, 0.45f), gold, Darken(gold, 0.85f)));
  canvas.Fill(Stroke(Circle({64, 62}, 38), 4), rim, 1.0f, 0.8f);
  // A raised star in the middle.
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    const float radius = i % 2 == 0 ? 26.0f : 11.0f;
    const float angle = (-90.0f + 36.0f * float(i)) * 0.017453292f;
    star.push_back({64 + radius * std::cos(angle), 63 + radius * std::sin(angle)});
  }
  canvas.Fill(Translate(Polygon(star), {0, 2}), rim, 1.5f, 0.9f);
  canvas.Fill(Polygon(star), Lighten(gold, 0.3f));
  DrawGloss(canvas, {44, 38}, {16, 8}, -35, 0.6f);
  return canvas;
}

Canvas DrawBackpack() {
  using namespace palette;
  Canvas canvas(128, 128);
  const Color strap = Darken(kBackpack, 0.75f);
  const Shape handle = Arc({64, 34}, 13, 180, 360, 6);
  canvas.FillOutlined(handle, Solid(strap), OutlineOf(kBackpack), kOutline - 0.5f);
  // Side pockets peek out behind the body and give the bag its backpack silhouette.
  for (float x : {26.0f, 102.0f})
    canvas.FillOutlined(RoundedBox({x, 92}, {10, 18}, 7), Solid(Darken(kBackpack, 0.8f)), OutlineOf(kBackpack),
                        kOutline);
  const Shape body = RoundedBox({64, 76}, {38, 42}, 20);
  DrawLitBody(canvas, body, kBackpack, kOutline, {46, 52}, 90);
  // The lid's zip and its pull.
  canvas.Fill(Intersect(Grow(body, -4), Stroke(Below(58), 2.5f)), Darken(kBackpack, 0.7f));
  canvas.FillOutlined(Capsule({84, 58}, {84, 68}, 2.5f), Solid(kBuckle), Darken(kBuckle, 0.55f), 1.5f);
  // Front pocket with its flap and two buckles.
  const Shape pocket = RoundedBox({64, 94}, {27, 18}, 9);
  canvas.FillOutlined(pocket, Solid(Darken(kBackpack, 0.88f)), OutlineOf(kBackpack), 2.5f);
  const Shape flap = Subtract(pocket, Below(86));
  canvas.Fill(flap, Lighten(kBackpack, 0.12f));
  canvas.Fill(Intersect(pocket, Stroke(Below(86), 2.0f)), OutlineOf(kBackpack));
  for (float x : {52.0f, 76.0f})
    canvas.FillOutlined(RoundedBox({x, 86}, {4, 6}, 1.5f), Solid(kBuckle), Darken(kBuckle, 0.55f), 1.5f);
  DrawGloss(canvas, {40, 50}, {9, 6}, -45, 0.45f);
  return canvas;
}

}  // namespace spritegen
