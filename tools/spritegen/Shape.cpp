/*
 * Builds shapes as functions from a point to a signed distance, negative inside. Combinators hold
 * copies of their operands, ask each for its distance at the point and merge the answers. Moves
 * change the point passed in or the distance passed back, so sampling a nested shape runs its
 * whole tree.
 */
#include "Shape.hpp"

#include <numbers>
#include <utility>

namespace spritegen {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

Vec2 RotatePoint(Vec2 p, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

Shape Circle(Vec2 centre, float radius) {
  return [=](Vec2 p) { return Length(p - centre) - radius; };
}

Shape Ellipse(Vec2 centre, Vec2 radii) {
  // First-order distance estimate; exact enough at the edge, which is all anti-aliasing needs.
  return [=](Vec2 p) {
    const Vec2 q = p - centre;
    const float k0 = Length({q.x / radii.x, q.y / radii.y});
    const float k1 = Length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
    // At the centre both lengths are zero, so the fallback gives minus the smaller radius instead
    // of dividing zero by zero.
    return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, radii.y);
  };
}

Shape RoundedBox(Vec2 centre, Vec2 halfSize, float cornerRadius) {
  return [=](Vec2 p) {
    const Vec2 q = p - centre;
    // Measures against a core shrunk by the corner radius, which the return adds back: half size
    // 27 by 36 with radius 14 leaves 13 by 22.
    const Vec2 d = {std::fabs(q.x) - halfSize.x + cornerRadius, std::fabs(q.y) - halfSize.y + cornerRadius};
    const Vec2 outside = {std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - cornerRadius;
  };
}

Shape Capsule(Vec2 from, Vec2 to, float radius) {
  return [=](Vec2 p) {
    const Vec2 pa = p - from;
    const Vec2 ba = to - from;
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Length(pa - ba * h) - radius;
  };
}

Shape Polygon(std::vector<Vec2> points) {
  // Distance to the nearest edge, signed by a crossing count: works for any simple polygon.
  return [points = std::move(points)](Vec2 p) {
    float best = Dot(p - points[0], p - points[0]);
    float sign = 1.0f;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Vec2 e = points[j] - points[i];
      const Vec2 w = p - points[i];
      const Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
      best = std::min(best, Dot(b, b));
      const bool c1 = p.y >= points[i].y;
      const bool c2 = p.y < points[j].y;
      const bool c3 = e.x * w.y > e.y * w.x;
      // An edge flips the sign only if it spans the point's height and passes on one side of it;
      // the half-open height test keeps a vertex on a passing outline from counting twice.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(best);
  };
}

Shape Arc(Vec2 centre, float radius, float startDegrees, float endDegrees, float thickness) {
  const float start = startDegrees * kDegrees;
  const float span = (endDegrees - startDegrees) * kDegrees;
  const Vec2 endA = centre + Vec2{std::cos(start), std::sin(start)} * radius;
  const Vec2 endB = centre + Vec2{std::cos(start + span), std::sin(start + span)} * radius;
  return [=](Vec2 p) {
    const Vec2 q = p - centre;
    float angle = std::atan2(q.y, q.x) - start;
    const float turn = 2.0f * std::numbers::pi_v<float>;
    // Wraps the angle into one turn from the start, as atan2 jumps at 180 degrees: on an arc from
    // 90 to 330, a point at -90 gives -180, wraps to 180 and falls within the span of 240.
    angle -= turn * std::floor(angle / turn);
    if (angle <= span) return std::fabs(Length(q) - radius) - thickness * 0.5f;
    return std::min(Length(p - endA), Length(p - endB)) - thickness * 0.5f;
  };
}

Shape Leaf(Vec2 from, Vec2 to, float width) {
  // Two discs whose rims meet at both tips; their radius follows from length and width.
  const Vec2 axis = to - from;
  const float half = Length(axis) * 0.5f;
  const float bulge = width * 0.5f;
  // Length 8 and width 4 give half 4, bulge 2 and radius (16 + 4) / 4 = 5; the offset is then 3,
  // so both rims pass through the tips.
  const float radius = (half * half + bulge * bulge) / (2.0f * bulge);
  const Vec2 mid = from + axis * 0.5f;
  const Vec2 normal = Vec2{-axis.y, axis.x} * (1.0f / Length(axis));
  const float offset = radius - bulge;
  return Intersect(Circle(mid + normal * offset, radius), Circle(mid - normal * offset, radius));
}

Shape Union(Shape a, Shape b) {
  return [=](Vec2 p) { return std::min(a(p), b(p)); };
}

Shape SmoothUnion(Shape a, Shape b, float blend) {
  return [=](Vec2 p) {
    const float da = a(p);
    const float db = b(p);
    // Distances that differ by blend or more give the plain minimum; equal ones give h 0.5 and
    // lower the result by a quarter of blend, 3 pixels for 12, which fills the joint.
    const float h = std::clamp(0.5f + 0.5f * (db - da) / blend, 0.0f, 1.0f);
    return Mix(db, da, h) - blend * h * (1.0f - h);
  };
}

Shape Subtract(Shape a, Shape cut) {
  return [=](Vec2 p) { return std::max(a(p), -cut(p)); };
}

Shape SmoothSubtract(Shape a, Shape cut, float blend) {
  return [=](Vec2 p) {
    const float da = a(p);
    const float dc = cut(p);
    // The same blend on a maximum, so the correction is added and rounds off the cut's edge.
    const float h = std::clamp(0.5f - 0.5f * (da + dc) / blend, 0.0f, 1.0f);
    return Mix(da, -dc, h) + blend * h * (1.0f - h);
  };
}

Shape Intersect(Shape a, Shape b) {
  return [=](Vec2 p) { return std::max(a(p), b(p)); };
}

Shape Grow(Shape a, float amount) {
  return [=](Vec2 p) { return a(p) - amount; };
}

Shape Stroke(Shape a, float thickness) {
  return [=](Vec2 p) { return std::fabs(a(p)) - thickness * 0.5f; };
}

Shape Translate(Shape a, Vec2 offset) {
  return [=](Vec2 p) { return a(p - offset); };
}

Shape Rotate(Shape a, Vec2 pivot, float degrees) {
  // Negated because the sample point turns, not the shape: turning it back makes the shape appear
  // turned forward.
  const float radians = -degrees * kDegrees;
  return [=](Vec2 p) { return a(pivot + RotatePoint(p - pivot, radians)); };
}

Shape Crescent(Shape a, Vec2 offset) { return Subtract(a, Translate(a, offset)); }

Shape Below(float y) {
  return [=](Vec2 p) { return y - p.y; };
}

Shape Above(float y) {
  return [=](Vec2 p) { return p.y - y; };
}

}  // namespace spritegen
