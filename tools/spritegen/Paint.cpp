/*
 * Turns colours and points into functions that return one colour for each position asked about.
 */
#include "Paint.hpp"

namespace spritegen {

Paint Solid(Color color) {
  return [=](Vec2) { return color; };
}

Paint LinearGradient(Vec2 a, Vec2 b, Color from, Color to) {
  const Vec2 axis = b - a;
  // Dividing by the squared length makes the projection 0 at a and 1 at b, so the points must
  // differ.
  const float lengthSquared = Dot(axis, axis);
  return [=](Vec2 p) { return Mix(from, to, std::clamp(Dot(p - a, axis) / lengthSquared, 0.0f, 1.0f)); };
}

Paint RadialGradient(Vec2 centre, float radius, Color inner, Color middle, Color outer) {
  return [=](Vec2 p) {
    const float t = std::clamp(Length(p - centre) / radius, 0.0f, 1.0f);
    return t < 0.5f ? Mix(inner, middle, t * 2.0f) : Mix(middle, outer, t * 2.0f - 1.0f);
  };
}

}  // namespace spritegen
