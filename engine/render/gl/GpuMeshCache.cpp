/*
 * Turns meshes into GL buffers, keyed by mesh id, and hands them out bound and ready to draw. Bind
 * decides whether the stored data is still current and holds enough copies; Upload welds equal
 * corners, repeats the result and records what was stored. The caller gets counts for one copy
 * plus the number of copies, and covers larger groups with several draws. The GL context must be
 * current for every call, destruction included.
 */
#include "engine/render/gl/GpuMeshCache.hpp"

#include <algorithm>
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

// Mixes the seven floats one after another, so their order matters and swapped coordinates
// normally hash differently. It covers exactly the fields operator== compares; a new vertex field
// belongs in both.
struct VertexHash {
  std::size_t operator()(const Vertex& v) const {
    std::size_t seed = 0;
    for (float f : {v.position.x, v.position.y, v.position.z, v.color.r, v.color.g, v.color.b, v.color.a}) {
      seed ^= std::hash<float>()(f) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    }
    return seed;
  }
};

// glVertexAttribPointer takes its byte offset into the bound buffer in the form of a pointer.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

GpuMeshCache::~GpuMeshCache() {
  for (auto& [id, gpu] : meshes_) {
    glDeleteVertexArrays(1, &gpu.vertexArray);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
  }
}

GpuMeshCache::Bound GpuMeshCache::Bind(const Mesh& mesh, std::size_t instances) {
  auto [it, added] = meshes_.try_emplace(mesh.id());
  GpuMesh& gpu = it->second;
  if (added || gpu.revision != mesh.revision()) {
    // Starts with a single copy because the limit below depends on the welded vertex count, which
    // is known only after an upload. A changed revision therefore also drops the extra copies, and
    // the next check restores what is needed.
    Upload(mesh, gpu, 1);
  }
  const auto vertexCount = static_cast<std::size_t>(std::max(gpu.vertexCount, 1));
  // A mesh of 24 welded vertices fits 16384 / 24 = 682 times. One larger than the limit still gets
  // one copy, and the max above avoids dividing by zero for an empty mesh.
  const std::size_t most = std::max<std::size_t>(1, kVerticesPerDraw / vertexCount);
  if (gpu.copies < std::min(instances, most)) {
    // Growing by doubling, so a group that gains a few instances a frame re-uploads rarely.
    Upload(mesh, gpu, std::min(most, std::max(instances, 2 * gpu.copies)));
  }
  glBindVertexArray(gpu.vertexArray);
  return {gpu.indexCount, gpu.vertexCount, gpu.copies};
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu, std::size_t copies) {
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
  indices.reserve(mesh.indices.size() * copies);
  for (std::uint32_t index : mesh.indices) {
    // Meshes without colours get white, which leaves the instance colour unchanged when the shader
    // multiplies the two.
    const Vertex vertex{mesh.positions[index], mesh.HasColors() ? mesh.colors[index] : Color(1.0f)};
    // The candidate index is the next free position, and is used only if the vertex is new;
    // otherwise the corner reuses the index stored earlier.
    auto [it, added] = welded.try_emplace(vertex, static_cast<std::uint32_t>(vertices.size()));
    if (added) vertices.push_back(vertex);
    indices.push_back(it->second);
  }
  const std::size_t vertexCount = vertices.size();
  const std::size_t indexCount = indices.size();
  const std::vector<Vertex> firstCopy = vertices;
  vertices.reserve(vertexCount * copies);
  for (std::size_t copy = 1; copy < copies; ++copy) {
    vertices.insert(vertices.end(), firstCopy.begin(), firstCopy.end());
    // Each copy's indices are shifted past the vertices before it: with 24 vertices, index 5
    // becomes 29 in the second copy. Keeping copies contiguous is what lets the shader divide
    // gl_VertexID by the vertex count.
    const auto offset = static_cast<std::uint32_t>(copy * vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i) indices.push_back(indices[i] + offset);
  }
  // The vertex array must be bound first, since it records the index buffer binding and the
  // attribute layout set below.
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
  // Counts describe one copy, not the whole buffer; a draw multiplies the index count by the
  // copies it wants.
  gpu.indexCount = static_cast<GLsizei>(indexCount);
  gpu.vertexCount = static_cast<GLint>(vertexCount);
  gpu.copies = copies;
  gpu.revision = mesh.revision();
}

}  // namespace engine
