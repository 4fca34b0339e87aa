#pragma once
// CPU geometry: triangles with normals and optional per-vertex colours. The GL side uploads a
// mesh once and again only when its revision changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Mesh {
 public:
  Mesh();
  // A copy is a new mesh as far as GPU caches go.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  // Building: each triangle gets its own vertices and its face normal, so shading is faceted.
  // Front faces wind counter-clockwise seen from outside (left-handed axes).
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color);
  // Corners in order around the face.
  void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
  // After editing the arrays directly: refreshes the bounds and bumps the revision.
  void MarkChanged();

  // Queries
  std::uint64_t id() const { return id_; }
  std::uint32_t revision() const { return revision_; }
  bool HasColors() const { return !colors.empty(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  const Vec3& boundsMin() const { return boundsMin_; }
  const Vec3& boundsMax() const { return boundsMax_; }
  Vec3 boundsCenter() const { return (boundsMin_ + boundsMax_) * 0.5f; }
  Vec3 boundsExtents() const { return (boundsMax_ - boundsMin_) * 0.5f; }
  float boundsRadius() const { return glm::length(boundsExtents()); }
  // A plane or a quad: drawn, but casts no blob shadow and may serve as ground under others.
  bool IsFlat() const;
  // Empty when indices, normals and colours are consistent; else what is wrong.
  std::string Validate() const;

  // Geometry
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;  // empty, or one per position
  std::vector<std::uint32_t> indices;
  // A coarser stand-in drawn while the mesh covers only a few pixels (none: always this one).
  std::shared_ptr<const Mesh> lowDetail;

 private:
  void PushVertex(const Vec3& position, const Vec3& normal);

  std::uint64_t id_;
  std::uint32_t revision_ = 0;
  Vec3 boundsMin_{0.0f};
  Vec3 boundsMax_{0.0f};
};

}  // namespace engine
