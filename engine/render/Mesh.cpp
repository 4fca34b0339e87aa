/*
 * Builds triangle geometry and tracks its identity, revision and bounds. The Add methods append
 * three new vertices per triangle through PushVertex, but leave bounds and revision alone, so
 * MarkChanged must follow the last edit before IsFlat or the bounds queries are used. Validate
 * reads the arrays directly and does not depend on that call.
 */
#include "engine/render/Mesh.hpp"

#include <atomic>

namespace engine {

namespace {
std::uint64_t NextMeshId() {
  // Atomic, so meshes made on different threads still get different ids; counting starts at 1.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

// The copy gets its own id and starts at revision 0, while the low detail mesh is shared, not
// cloned.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      positions(other.positions),
      normals(other.normals),
      colors(other.colors),
      indices(other.indices),
      lowDetail(other.lowDetail),
      id_(NextMeshId()),
      boundsMin_(other.boundsMin_),
      boundsMax_(other.boundsMax_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name = other.name;
  positions = other.positions;
  normals = other.normals;
  colors = other.colors;
  indices = other.indices;
  lowDetail = other.lowDetail;
  // Assignment keeps this mesh's id, so the raised revision is what tells a cache that the
  // contents differ.
  MarkChanged();
  return *this;
}

void Mesh::PushVertex(const Vec3& position, const Vec3& normal) {
  // Taken before the push, when the size equals the index the new vertex will get.
  indices.push_back(static_cast<std::uint32_t>(positions.size()));
  positions.push_back(position);
  normals.push_back(normal);
}

void Mesh::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  // Left-handed: counter-clockwise seen from the front means cross(c - a, b - a) points out.
  const Vec3 normal = Normalized(glm::cross(c - a, b - a));
  PushVertex(a, normal);
  PushVertex(b, normal);
  PushVertex(c, normal);
  if (!colors.empty()) colors.resize(positions.size(), Color(1.0f));
}

void Mesh::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
  // Once colours exist, this call pads the new vertices with white, and the resize below cuts that
  // padding off. For a second coloured triangle the count goes 3, 6, 3, then 6.
  AddTriangle(a, b, c);
  // Earlier vertices without a colour of their own stay white.
  colors.resize(positions.size() - 3, Color(1.0f));
  colors.insert(colors.end(), 3, color);
}

void Mesh::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void Mesh::MarkChanged() {
  ++revision_;
  if (positions.empty()) {
    boundsMin_ = boundsMax_ = Vec3(0.0f);
    return;
  }
  // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
  // it.
  boundsMin_ = boundsMax_ = positions.front();
  for (const Vec3& p : positions) {
    boundsMin_ = glm::min(boundsMin_, p);
    boundsMax_ = glm::max(boundsMax_, p);
  }
}

bool Mesh::IsFlat() const {
  const Vec3 size = boundsMax_ - boundsMin_;
  const float largest = glm::max(size.x, glm::max(size.y, size.z));
  // Thickness is judged relative to size: 10 by 10 by 0.05 is flat, since 0.05 is below 0.1. The
  // bounds are axis aligned, so a tilted plane does not count.
  return largest > 0.0f && glm::min(size.x, glm::min(size.y, size.z)) < largest * 0.01f;
}

std::string Mesh::Validate() const {
  if (normals.size() != positions.size()) return "mesh \"" + name + "\" has a normal count unlike its vertex count";
  if (!colors.empty() && colors.size() != positions.size()) {
    return "mesh \"" + name + "\" has a colour count unlike its vertex count";
  }
  if (indices.size() % 3 != 0) return "mesh \"" + name + "\" has an index count that is not a multiple of 3";
  for (std::uint32_t index : indices) {
    if (index >= positions.size()) return "mesh \"" + name + "\" has an index past its last vertex";
  }
  return {};
}

}  // namespace engine
