#pragma once
// Meshes on the GPU: one vertex array per mesh, uploaded on first use and again when the mesh's
// revision changes, kept until the renderer goes (meshes are assets that live as long). A mesh
// drawn many times is stored as that many copies back to back, so one plain draw covers a whole
// group: the browser's software GL (SwiftShader) runs every instance of an instanced draw as a
// draw of its own. The shader finds its copy's record as gl_VertexID / verticesPerCopy.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

namespace engine {

class Mesh;

class GpuMeshCache {
 public:
  // Attribute locations shared with the lit shader.
  static constexpr GLuint kPosition = 0, kColor = 2;
  // The most vertices one draw's copies hold: more copies than that take several draws.
  static constexpr std::size_t kVerticesPerDraw = 16384;

  struct Bound {
    GLsizei indicesPerCopy = 0;
    GLint verticesPerCopy = 0;
    std::size_t copies = 0;  // per draw
  };

  GpuMeshCache() = default;
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;
  ~GpuMeshCache();

  // Binds the mesh's vertex array holding enough copies for `instances` (up to the per-draw
  // limit, at least one).
  Bound Bind(const Mesh& mesh, std::size_t instances);
  std::size_t size() const { return meshes_.size(); }

 private:
  struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    GLint vertexCount = 0;
    std::size_t copies = 0;
    std::uint32_t revision = 0;
  };
  void Upload(const Mesh& mesh, GpuMesh& gpu, std::size_t copies);

  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
};

}  // namespace engine
