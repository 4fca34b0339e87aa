#include "engine/render/gl/GpuMeshCache.hpp"

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

namespace {
struct Vertex {
  Vec3 position;
  Color color;
  bool operator==(const Vertex& other) const { return position == other.position && color == other.color; }
};

struct VertexHash {
  std::size_t operator()(const Vertex& v) const {
    std::size_t seed = 0;
    for (float f : {v.position.x, v.position.y, v.position.z, v.color.r, v.color.g, v.color.b, v.color.a}) {
      seed ^= std::hash<float>()(f) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    }
    return seed;
  }
};

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

GpuMeshCache::~GpuMeshCache() {
  for (auto& [id, gpu] : meshes_) {
    glDeleteVertexArrays(1, &gpu.vertexArray);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
  }
}

GLsizei GpuMeshCache::Bind(const Mesh& mesh, GLuint instanceBuffer, std::size_t instanceOffset) {
  auto [it, added] = meshes_.try_emplace(mesh.id());
  GpuMesh& gpu = it->second;
  if (added || gpu.revision != mesh.revision()) Upload(mesh, gpu);
  glBindVertexArray(gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei stride = sizeof(InstanceData);
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, stride, Offset(instanceOffset + column * sizeof(Vec4)));
  }
  glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(instanceOffset + offsetof(InstanceData, color)));
  glVertexAttribPointer(kEmission, 4, GL_FLOAT, GL_FALSE, stride, Offset(instanceOffset + offsetof(InstanceData, emission)));
  return gpu.indexCount;
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
  if (!gpu.vertexArray) {
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
  }
  // Shading takes its normal from the triangle's plane, so corners shared by faceted triangles
  // are uploaded once: several times fewer vertices to transform per instance.
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::unordered_map<Vertex, std::uint32_t, VertexHash> welded;
  indices.reserve(mesh.indices.size());
  for (std::uint32_t index : mesh.indices) {
    const Vertex vertex{mesh.positions[index], mesh.HasColors() ? mesh.colors[index] : Color(1.0f)};
    auto [it, added] = welded.try_emplace(vertex, static_cast<std::uint32_t>(vertices.size()));
    if (added) vertices.push_back(vertex);
    indices.push_back(it->second);
  }
  glBindVertexArray(gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
  for (GLuint location = kModel; location <= kEmission; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  gpu.indexCount = static_cast<GLsizei>(indices.size());
  gpu.revision = mesh.revision();
}

}  // namespace engine
