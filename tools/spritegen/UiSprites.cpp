#include "Palette.hpp"
#include "Shading.hpp"
#include "Sprites.hpp"

namespace spritegen {
namespace {

const Color kPanelEdge = Hex(0xC5CFDA);
const Color kPanelLip = Hex(0xE6ECF2);
const Color kFaintWhite = Hex(0xF4F6FA);

}  // namespace

Canvas DrawArrow() {
  using namespace palette;
  Canvas canvas(128, 128);
  // Points along +x; the game rotates it towards its target.
  const Shape shaft = RoundedBox({42, 64}, {28, 14}, 5);
  const Shape head = Grow(Polygon({{64, 28}, {112, 64}, {64, 100}}), 3.0f);
  const Shape arrow = Union(shaft, head);
  canvas.FillOutlined(arrow, LinearGradient({0, 34}, {0, 100}, kWhite, Hex(0xDDE3EC)), kInk, 6.0f);
  return canvas;
}

Canvas DrawJoystickRing() {
  using namespace palette;
  Canvas canvas(256, 256);
  const Vec2 centre = canvas.Centre();
  canvas.Fill(Circle(centre, 122), kInk, 1.0f, 0.18f);
  canvas.Fill(Circle(centre, 116), kWhite, 1.0f, 0.16f);
  canvas.Fill(Stroke(Circle(centre, 114), 8), kWhite, 1.0f, 0.7f);
  canvas.Fill(Stroke(Circle(centre, 58), 3), kWhite, 1.0f, 0.25f);
  return canvas;
}

Canvas DrawJoystickKnob() {
  using namespace palette;
  Canvas canvas(128, 128);
  const Vec2 centre = {64, 62};
  canvas.Fill(Circle({64, 67}, 52), kInk, 10.0f, 0.35f);
  canvas.FillOutlined(Circle(centre, 50), RadialGradient({50, 46}, 80, kWhite, kFaintWhite, Hex(0xC9D2DD)),
                      Mix(kInk, kWhite, 0.35f), 4.0f);
  canvas.Fill(Stroke(Circle(centre, 30), 3), Hex(0xC3CCD8), 1.0f, 0.7f);
  DrawGloss(canvas, {46, 42}, {14, 8}, -40, 0.7f);
  return canvas;
}

Canvas DrawPanel() {
  Canvas canvas(128, 128);
  // Flat middle rows and columns so nine-slice stretching never smears a gradient; the lip
  // lives in the bottom 16 pixels, inside the corner slice.
  const Paint face = [](Vec2 p) { return p.y < 114.0f ? palette::kWhite : kPanelLip; };
  canvas.FillOutlined(RoundedBox({64, 64}, {61, 61}, 22), face, kPanelEdge, 3.0f);
  return canvas;
}

// A pill with a darker lip below, lit from above.
Canvas DrawButtonIn(Color base) {
  using namespace palette;
  Canvas canvas(256, 96);
  const Color lip = Darken(base, 0.62f);
  canvas.FillOutlined(RoundedBox({128, 49}, {124, 43}, 30), Solid(lip), OutlineOf(base), 3.0f);
  const Shape face = RoundedBox({128, 45}, {124, 39}, 28);
  canvas.Fill(face, LinearGradient({0, 6}, {0, 84}, Lighten(base, 0.3f), base));
  canvas.Fill(RoundedBox({128, 24}, {108, 10}, 10), kWhite, 2.0f, 0.25f);
  return canvas;
}

Canvas DrawButton() { return DrawButtonIn(palette::kApple); }

// The same pill without colour: a button that cannot be pressed must not look like one that can.
Canvas DrawButtonGrey() { return DrawButtonIn(Hex(0xA3A9B3)); }

Canvas DrawCog() {
  using namespace palette;
  Canvas canvas(128, 128);
  const Vec2 centre = canvas.Centre();
  Shape cog = Circle(centre, 38);
  for (int tooth = 0; tooth < 8; ++tooth) {
    cog = Union(cog, Rotate(RoundedBox({centre.x, centre.y - 44}, {11, 14}, 4), centre, 45.0f * float(tooth)));
  }
  cog = Subtract(cog, Circle(centre, 17));
  canvas.Fill(Translate(cog, {0, 4}), kInk, 6.0f, 0.3f);
  canvas.FillOutlined(cog, LinearGradient({0, 10}, {0, 118}, kWhite, Hex(0xCBD3DE)), kInk, 5.0f);
  return canvas;
}

// A switch: a track with the knob at the right and the track green when on, at the left and
// grey when off.
Canvas DrawSwitch(bool on) {
  using namespace palette;
  Canvas canvas(160, 96);
  const Color track = on ? kApple : Hex(0xB4BAC4);
  canvas.FillOutlined(RoundedBox({80, 48}, {72, 36}, 36), LinearGradient({0, 12}, {0, 84}, Darken(track, 0.85f), track),
                      OutlineOf(track), 3.0f);
  const Vec2 knob{on ? 116.0f : 44.0f, 48.0f};
  canvas.Fill(Circle({knob.x, knob.y + 4}, 30), kInk, 6.0f, 0.3f);
  canvas.FillOutlined(Circle(knob, 29), RadialGradient({knob.x - 8, knob.y - 10}, 44, kWhite, kFaintWhite, Hex(0xD5DBE3)),
                      Mix(kInk, kWhite, 0.45f), 3.0f);
  return canvas;
}

Canvas DrawSwitchOn() { return DrawSwitch(true); }
Canvas DrawSwitchOff() { return DrawSwitch(false); }

}  // namespace spritegen
