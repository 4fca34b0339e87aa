#include "engine/render/gl/GpuMeshCache.hpp"

#include <vector>

#include "engine/render/DrawList.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

namespace {
struct Vertex {
  Vec3 position;
  Vec3 normal;
  Color color;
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
  std::vector<Vertex> vertices(mesh.positions.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    vertices[i] = {mesh.positions[i], mesh.normals[i], mesh.HasColors() ? mesh.colors[i] : Color(1.0f)};
  }
  glBindVertexArray(gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
  for (GLuint location = kModel; location <= kEmission; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
  gpu.revision = mesh.revision();
}

}  // namespace engine
