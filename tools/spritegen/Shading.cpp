/*
 * Paints a shape's lit look in layers, later fills covering parts of earlier ones.
 */
#include "Shading.hpp"

namespace spritegen {

Color OutlineOf(Color base) { return Mix(Darken(base, 0.55f), Hex(0x3A1E2A), 0.25f); }

void DrawLitBody(Canvas& canvas, const Shape& body, Color base, float outlineWidth, Vec2 light, float lightRadius) {
  canvas.Fill(Grow(body, outlineWidth), OutlineOf(base));
  canvas.Fill(body, RadialGradient(light, lightRadius, Lighten(base, 0.3f), base, Darken(base, 0.9f)));
  // Moving the copy up and left leaves the crescent uncovered along the bottom right, where the
  // shade belongs.
  canvas.Fill(Crescent(body, {-7.0f, -8.0f}), Darken(base, 0.72f), 7.0f, 0.55f);
}

void DrawGloss(Canvas& canvas, Vec2 centre, Vec2 radii, float degrees, float opacity) {
  canvas.Fill(Rotate(Ellipse(centre, radii), centre, degrees), Hex(0xFFFFFF), 2.0f, opacity);
}

}  // namespace spritegen
