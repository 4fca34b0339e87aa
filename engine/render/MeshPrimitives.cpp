/*
 * Generates the named unit shapes from a table of builder functions. CreatePrimitiveMesh finds the
 * entry and Make runs its builder, a second time with `low` set where a coarse version exists. The
 * builders work out corner positions only; AddOriented and the convex helpers choose the winding,
 * so corner order matters only for going round a face. Round shapes other than the sphere are
 * profiles turned by BuildLathe.
 */
#include "engine/render/MeshPrimitives.hpp"

#include <array>
#include <cmath>
#include <functional>
#include <utility>

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;
// Round primitives have a coarser stand-in for when they cover only a few pixels.
constexpr int kRoundSegments = 12;
constexpr int kLowRoundSegments = 6;

// Winds a triangle so that its face normal points along `outward`.
void AddOriented(Mesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward) {
  // The same cross product AddTriangle uses for its normal; swapping b and c reverses its sign.
  const Vec3 normal = glm::cross(c - a, b - a);
  if (glm::dot(normal, outward) >= 0.0f) mesh.AddTriangle(a, b, c);
  else mesh.AddTriangle(a, c, b);
}

// For convex shapes around the origin, outward is the direction of the face from the origin.
void AddConvexTriangle(Mesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c) {
  // This holds only while the origin is inside the shape, so flat shapes through the origin must
  // call AddOriented with a direction of their own.
  AddOriented(mesh, a, b, c, (a + b + c) / 3.0f);
}

void AddConvexQuad(Mesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  AddConvexTriangle(mesh, a, b, c);
  AddConvexTriangle(mesh, a, c, d);
}

// Each pass fixes one coordinate at -0.5 or 0.5 and runs the other two round a square. With axis 1
// and sign 1, y is 0.5, z takes uv.x and x takes uv.y.
void BuildBox(Mesh& mesh, bool) {
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      std::array<Vec3, 4> corners;
      const std::array<Vec2, 4> uv{{{-h, -h}, {h, -h}, {h, h}, {-h, h}}};
      for (int i = 0; i < 4; ++i) {
        corners[i][axis] = sign * h;
        corners[i][(axis + 1) % 3] = uv[i].x;
        corners[i][(axis + 2) % 3] = uv[i].y;
      }
      AddConvexQuad(mesh, corners[0], corners[1], corners[2], corners[3]);
    }
  }
}

// A box with chamfered edges and corners: the convex hull of the 24 points (±h, ±i, ±i) and
// their axis permutations.
void BuildRoundedBox(Mesh& mesh, bool low) {
  // The plain box needs 12 triangles, against 44 for the full shape: 12 on faces, 24 on bevels and
  // 8 at corners.
  if (low) {
    BuildBox(mesh, low);
    return;
  }
  const float h = 0.5f;
  const float i = 0.5f - 0.09f;
  // Axis numbers add up to 3, so the subtraction finds the remaining axis: 0 and 2 leave 1. The
  // two axes given must differ, or a component is left unset.
  auto point = [](int axisA, float a, int axisB, float b, float c) {
    Vec3 p;
    p[axisA] = a;
    p[axisB] = b;
    p[3 - axisA - axisB] = c;
    return p;
  };
  // Faces.
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3;
    for (float s : {-1.0f, 1.0f}) {
      AddConvexQuad(mesh, point(axis, s * h, u, -i, -i), point(axis, s * h, u, i, -i), point(axis, s * h, u, i, i),
                    point(axis, s * h, u, -i, i));
    }
  }
  // Edge bevels between two faces.
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      for (float sa : {-1.0f, 1.0f}) {
        for (float sb : {-1.0f, 1.0f}) {
          // The last two points run back along the third axis, so the outline goes round the bevel
          // instead of crossing itself.
          AddConvexQuad(mesh, point(a, sa * h, b, sb * i, -i), point(a, sa * h, b, sb * i, i),
                        point(a, sa * i, b, sb * h, i), point(a, sa * i, b, sb * h, -i));
        }
      }
    }
  }
  // Corner triangles.
  for (float sx : {-1.0f, 1.0f}) {
    for (float sy : {-1.0f, 1.0f}) {
      for (float sz : {-1.0f, 1.0f}) {
        // One point from each of the three faces that meet here, closing the gap the bevels leave.
        AddConvexTriangle(mesh, {sx * h, sy * i, sz * i}, {sx * i, sy * h, sz * i}, {sx * i, sy * i, sz * h});
      }
    }
  }
}

// An icosahedron split once (80 faces): round enough for fruit, still visibly faceted; the plain
// icosahedron stands in when it is small on screen.
void BuildSphere(Mesh& mesh, bool low) {
  // The golden ratio, about 1.618, makes all 20 faces equilateral.
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vec3> v{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                      {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                            {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                            {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  auto onSphere = [](const Vec3& p) { return glm::normalize(p) * 0.5f; };
  for (const auto& face : faces) {
    const Vec3 a = onSphere(v[face[0]]), b = onSphere(v[face[1]]), c = onSphere(v[face[2]]);
    if (low) {
      AddConvexTriangle(mesh, a, b, c);
      continue;
    }
    // The sums need no halving, because onSphere discards length. Pushing the edge midpoints out
    // to radius 0.5 is what makes the split rounder than the icosahedron.
    const Vec3 ab = onSphere(a + b), bc = onSphere(b + c), ca = onSphere(c + a);
    // Three corner triangles and the middle one replace each original face.
    AddConvexTriangle(mesh, a, ab, ca);
    AddConvexTriangle(mesh, b, bc, ab);
    AddConvexTriangle(mesh, c, ca, bc);
    AddConvexTriangle(mesh, ab, bc, ca);
  }
}

// Turns a profile of (radius, height) points, bottom to top, around the y axis.
void BuildLathe(Mesh& mesh, const std::vector<Vec2>& profile, bool low) {
  const int segments = low ? kLowRoundSegments : kRoundSegments;
  // Adding 1 to k, rather than subtracting 1 from the size, keeps an empty profile from wrapping
  // the unsigned count.
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    const Vec2 lower = profile[k], upper = profile[k + 1];
    for (int s = 0; s < segments; ++s) {
      // With 12 segments, s = 3 spans 90 to 120 degrees.
      const float a0 = 2.0f * kPi * s / segments, a1 = 2.0f * kPi * (s + 1) / segments;
      auto at = [](const Vec2& ring, float angle) {
        return Vec3(ring.x * std::cos(angle), ring.y, ring.x * std::sin(angle));
      };
      const Vec3 l0 = at(lower, a0), l1 = at(lower, a1), u0 = at(upper, a0), u1 = at(upper, a1);
      // At radius 0 both points of a ring coincide, so a quad would include a triangle without
      // area. One triangle per segment closes the end instead.
      if (lower.x <= 0.0f) AddConvexTriangle(mesh, l0, u1, u0);
      else if (upper.x <= 0.0f) AddConvexTriangle(mesh, l0, l1, u0);
      else AddConvexQuad(mesh, l0, l1, u1, u0);
    }
  }
}

void BuildCylinder(Mesh& mesh, bool low) {
  // The profile starts and ends on the axis, which produces the two caps as well as the wall.
  BuildLathe(mesh, {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}}, low);
}

void BuildCone(Mesh& mesh, bool low) { BuildLathe(mesh, {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}}, low); }

// Two quarter circles centred at heights -0.5 and 0.5 give a total height from -1 to 1. The lathe
// joins the last point of the lower one to the first of the upper one, which forms the straight
// wall. Three rings give heights of -1, about -0.93, -0.75 and -0.5 for the lower half.
void BuildCapsule(Mesh& mesh, bool low) {
  std::vector<Vec2> profile;
  const int rings = low ? 1 : 3;
  for (int r = 0; r <= rings; ++r) {
    const float angle = -0.5f * kPi + 0.5f * kPi * r / rings;
    profile.push_back({0.5f * std::cos(angle), -0.5f + 0.5f * std::sin(angle)});
  }
  for (int r = 0; r <= rings; ++r) {
    const float angle = 0.5f * kPi * r / rings;
    profile.push_back({0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
  }
  // The cosine of a rounded quarter turn may not be exactly 0, and BuildLathe recognises a pole
  // only by a radius of 0 or less.
  profile.front().x = 0.0f;
  profile.back().x = 0.0f;
  BuildLathe(mesh, profile, low);
}

void BuildPlane(Mesh& mesh, bool) {
  const Vec3 a{-0.5f, 0.0f, -0.5f}, b{0.5f, 0.0f, -0.5f}, c{0.5f, 0.0f, 0.5f}, d{-0.5f, 0.0f, 0.5f};
  // The plane passes through the origin, so its centre gives no usable outward direction and up is
  // passed instead.
  AddOriented(mesh, a, b, c, kUp);
  AddOriented(mesh, a, c, d, kUp);
}

void BuildQuad(Mesh& mesh, bool) {
  const Vec3 a{-0.5f, -0.5f, 0.0f}, b{0.5f, -0.5f, 0.0f}, c{0.5f, 0.5f, 0.0f}, d{-0.5f, 0.5f, 0.0f};
  AddOriented(mesh, a, b, c, -kForward);
  AddOriented(mesh, a, c, d, -kForward);
}

using Builder = void (*)(Mesh&, bool low);
struct Primitive {
  std::string_view name;
  Builder build;
  bool hasLowDetail;
};
// Made on first use, so a call during static initialisation elsewhere still finds a filled table.
const std::vector<Primitive>& Builders() {
  static const std::vector<Primitive> builders{
      {"Box", BuildBox, false},         {"RoundedBox", BuildRoundedBox, true}, {"Sphere", BuildSphere, true},
      {"Cylinder", BuildCylinder, true}, {"Capsule", BuildCapsule, true},      {"Cone", BuildCone, true},
      {"Plane", BuildPlane, false},     {"Quad", BuildQuad, false}};
  return builders;
}

std::shared_ptr<Mesh> Make(const Primitive& primitive, bool low) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::string(primitive.name) + (low ? " (low detail)" : "");
  primitive.build(*mesh, low);
  // Builders only append triangles; without this the bounds would stay at zero.
  mesh->MarkChanged();
  return mesh;
}

}  // namespace

// The name must match exactly, including case. Each successful call builds a new mesh with its own
// id, so callers wanting to share one must keep it.
std::shared_ptr<Mesh> CreatePrimitiveMesh(std::string_view name) {
  for (const Primitive& primitive : Builders()) {
    if (primitive.name != name) continue;
    auto mesh = Make(primitive, false);
    if (primitive.hasLowDetail) mesh->lowDetail = Make(primitive, true);
    return mesh;
  }
  return nullptr;
}

// The views point at string literals, so they stay valid, and they follow the table's order.
const std::vector<std::string_view>& PrimitiveMeshNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (const Primitive& primitive : Builders()) list.push_back(primitive.name);
    return list;
  }();
  return names;
}

}  // namespace engine
