#pragma once
// Meshes on the GPU: one vertex array per mesh, uploaded on first use and again when the mesh's
// revision changes, kept until the renderer goes (meshes are assets that live as long). The instance attributes (model matrix, colour, glow) come from a shared
// per-frame buffer that Bind points each draw at.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

namespace engine {

class Mesh;

class GpuMeshCache {
 public:
  // Attribute locations shared with the lit shader.
  static constexpr GLuint kPosition = 0, kColor = 2, kModel = 3, kInstanceColor = 7, kEmission = 8;

  GpuMeshCache() = default;
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;
  ~GpuMeshCache();

  // Binds the mesh's vertex array with its instance attributes reading `instanceBuffer` from
  // `instanceOffset` bytes; returns the index count to draw.
  GLsizei Bind(const Mesh& mesh, GLuint instanceBuffer, std::size_t instanceOffset);
  std::size_t size() const { return meshes_.size(); }

 private:
  struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    std::uint32_t revision = 0;
  };
  void Upload(const Mesh& mesh, GpuMesh& gpu);

  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
};

}  // namespace engine
