#pragma once
// Signed distance shapes in pixels: negative inside, so a 1-pixel ramp around zero anti-aliases.
#include <functional>
#include <vector>

#include "Geometry.hpp"

namespace spritegen {

using Shape = std::function<float(Vec2)>;

// Primitives
Shape Circle(Vec2 centre, float radius);
Shape Ellipse(Vec2 centre, Vec2 radii);
Shape RoundedBox(Vec2 centre, Vec2 halfSize, float cornerRadius);
Shape Capsule(Vec2 from, Vec2 to, float radius);
Shape Polygon(std::vector<Vec2> points);
// A stroke along a circle from startDegrees to endDegrees (clockwise on screen), round ends.
Shape Arc(Vec2 centre, float radius, float startDegrees, float endDegrees, float thickness);
// A pointed leaf: the overlap of two discs, its tip at from and to.
Shape Leaf(Vec2 from, Vec2 to, float width);

// Combining
Shape Union(Shape a, Shape b);
Shape SmoothUnion(Shape a, Shape b, float blend);
Shape Subtract(Shape a, Shape cut);
Shape SmoothSubtract(Shape a, Shape cut, float blend);
Shape Intersect(Shape a, Shape b);

// Moving
Shape Grow(Shape a, float amount);
Shape Stroke(Shape a, float thickness);
Shape Translate(Shape a, Vec2 offset);
Shape Rotate(Shape a, Vec2 pivot, float degrees);
// The part of a shape that its own copy, moved by offset, does not cover: a rim for shading.
Shape Crescent(Shape a, Vec2 offset);
// Half planes, for cutting a shape at a height.
Shape Below(float y);
Shape Above(float y);

}  // namespace spritegen
