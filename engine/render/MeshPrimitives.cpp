#include "engine/render/MeshPrimitives.hpp"

#include <array>
#include <cmath>
#include <functional>
#include <utility>

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kRoundSegments = 12;

// Winds a triangle so that its face normal points along `outward`.
void AddOriented(Mesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward) {
  const Vec3 normal = glm::cross(c - a, b - a);
  if (glm::dot(normal, outward) >= 0.0f) mesh.AddTriangle(a, b, c);
  else mesh.AddTriangle(a, c, b);
}

// For convex shapes around the origin, outward is the direction of the face from the origin.
void AddConvexTriangle(Mesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c) {
  AddOriented(mesh, a, b, c, (a + b + c) / 3.0f);
}

void AddConvexQuad(Mesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  AddConvexTriangle(mesh, a, b, c);
  AddConvexTriangle(mesh, a, c, d);
}

void BuildBox(Mesh& mesh) {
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
void BuildRoundedBox(Mesh& mesh) {
  const float h = 0.5f;
  const float i = 0.5f - 0.09f;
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
        AddConvexTriangle(mesh, {sx * h, sy * i, sz * i}, {sx * i, sy * h, sz * i}, {sx * i, sy * i, sz * h});
      }
    }
  }
}

// An icosahedron split once (80 faces): round enough for fruit, still visibly faceted.
void BuildSphere(Mesh& mesh) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vec3> v{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                      {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                            {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                            {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  auto onSphere = [](const Vec3& p) { return glm::normalize(p) * 0.5f; };
  for (const auto& face : faces) {
    const Vec3 a = onSphere(v[face[0]]), b = onSphere(v[face[1]]), c = onSphere(v[face[2]]);
    const Vec3 ab = onSphere(a + b), bc = onSphere(b + c), ca = onSphere(c + a);
    AddConvexTriangle(mesh, a, ab, ca);
    AddConvexTriangle(mesh, b, bc, ab);
    AddConvexTriangle(mesh, c, ca, bc);
    AddConvexTriangle(mesh, ab, bc, ca);
  }
}

// Turns a profile of (radius, height) points, bottom to top, around the y axis.
void BuildLathe(Mesh& mesh, const std::vector<Vec2>& profile) {
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    const Vec2 lower = profile[k], upper = profile[k + 1];
    for (int s = 0; s < kRoundSegments; ++s) {
      const float a0 = 2.0f * kPi * s / kRoundSegments, a1 = 2.0f * kPi * (s + 1) / kRoundSegments;
      auto at = [](const Vec2& ring, float angle) {
        return Vec3(ring.x * std::cos(angle), ring.y, ring.x * std::sin(angle));
      };
      const Vec3 l0 = at(lower, a0), l1 = at(lower, a1), u0 = at(upper, a0), u1 = at(upper, a1);
      if (lower.x <= 0.0f) AddConvexTriangle(mesh, l0, u1, u0);
      else if (upper.x <= 0.0f) AddConvexTriangle(mesh, l0, l1, u0);
      else AddConvexQuad(mesh, l0, l1, u1, u0);
    }
  }
}

void BuildCylinder(Mesh& mesh) { BuildLathe(mesh, {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}}); }

void BuildCone(Mesh& mesh) { BuildLathe(mesh, {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}}); }

void BuildCapsule(Mesh& mesh) {
  std::vector<Vec2> profile;
  const int rings = 3;
  for (int r = 0; r <= rings; ++r) {
    const float angle = -0.5f * kPi + 0.5f * kPi * r / rings;
    profile.push_back({0.5f * std::cos(angle), -0.5f + 0.5f * std::sin(angle)});
  }
  for (int r = 0; r <= rings; ++r) {
    const float angle = 0.5f * kPi * r / rings;
    profile.push_back({0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
  }
  profile.front().x = 0.0f;
  profile.back().x = 0.0f;
  BuildLathe(mesh, profile);
}

void BuildPlane(Mesh& mesh) {
  const Vec3 a{-0.5f, 0.0f, -0.5f}, b{0.5f, 0.0f, -0.5f}, c{0.5f, 0.0f, 0.5f}, d{-0.5f, 0.0f, 0.5f};
  AddOriented(mesh, a, b, c, kUp);
  AddOriented(mesh, a, c, d, kUp);
}

void BuildQuad(Mesh& mesh) {
  const Vec3 a{-0.5f, -0.5f, 0.0f}, b{0.5f, -0.5f, 0.0f}, c{0.5f, 0.5f, 0.0f}, d{-0.5f, 0.5f, 0.0f};
  AddOriented(mesh, a, b, c, -kForward);
  AddOriented(mesh, a, c, d, -kForward);
}

using Builder = void (*)(Mesh&);
const std::vector<std::pair<std::string_view, Builder>>& Builders() {
  static const std::vector<std::pair<std::string_view, Builder>> builders{
      {"Box", BuildBox},         {"RoundedBox", BuildRoundedBox}, {"Sphere", BuildSphere}, {"Cylinder", BuildCylinder},
      {"Capsule", BuildCapsule}, {"Cone", BuildCone},             {"Plane", BuildPlane},   {"Quad", BuildQuad}};
  return builders;
}

}  // namespace

std::shared_ptr<Mesh> CreatePrimitiveMesh(std::string_view name) {
  for (const auto& [builderName, build] : Builders()) {
    if (builderName != name) continue;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::string(name);
    build(*mesh);
    mesh->MarkChanged();
    return mesh;
  }
  return nullptr;
}

const std::vector<std::string_view>& PrimitiveMeshNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (const auto& entry : Builders()) list.push_back(entry.first);
    return list;
  }();
  return names;
}

}  // namespace engine
