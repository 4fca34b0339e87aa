#pragma once
// The shared lit look: a darker outline, light from the top left, a shaded rim and a gloss.
#include "Canvas.hpp"

namespace spritegen {

// Outline, gradient body and bottom-right rim shadow for a solid coloured shape.
void DrawLitBody(Canvas& canvas, const Shape& body, Color base, float outlineWidth, Vec2 light, float lightRadius);
// A soft white oval highlight.
void DrawGloss(Canvas& canvas, Vec2 centre, Vec2 radii, float degrees, float opacity);
Color OutlineOf(Color base);

}  // namespace spritegen
