#pragma once
// What colour a shape is at each pixel: flat, or a gradient for the soft lit look.
#include <functional>

#include "Geometry.hpp"

namespace spritegen {

using Paint = std::function<Color(Vec2)>;

Paint Solid(Color color);
// from colour at point a, to colour at point b, clamped beyond them.
Paint LinearGradient(Vec2 a, Vec2 b, Color from, Color to);
// inner at the centre, outer at radius and beyond, passing middle half way.
Paint RadialGradient(Vec2 centre, float radius, Color inner, Color middle, Color outer);

}  // namespace spritegen
