#pragma once
// Draws a world's RenderScene from Camera::Main with OpenGL 3.3 core: a gradient sky, lit
// low-poly shading, soft blob shadows, one draw per mesh group (more for a group of very many
// vertices), particle discs. The
// draw list is built on the CPU (see DrawList) and only uploaded here.
//
// Needs the window's GL context current while it is made, used and destroyed: destroy the
// renderer before the window.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/RgbaImage.hpp"

namespace engine {

class FrameTarget;
class GpuMeshCache;
class ShaderProgram;
class World;

struct RendererSettings {
  int samples = 0;  // multisampling of the frame; 0 is off
};

struct RenderStats {
  int drawCalls = 0;
  std::size_t instances = 0;
  std::size_t shadows = 0;
  std::size_t particles = 0;
};

class Renderer {
 public:
  // Null with the reason when this GL cannot make the renderer's buffers. It compiles no
  // program: see BuildScenePrograms.
  static std::unique_ptr<Renderer> Create(const RendererSettings& settings, std::string& error);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer();

  // Drawing into the window's back buffer
  // Builds the draw list from the world's RenderScene and Camera::Main and draws it; keeps the
  // world's Screen service (if any) at `drawableSize`. Without a camera it draws an empty sky.
  void Render(World& world, glm::ivec2 drawableSize);
  void Draw(const DrawList& list, glm::ivec2 drawableSize);
  void DrawEmpty(const Color& sky, glm::ivec2 drawableSize);

  // Start-up
  // Builds the programs that draw the scene and its sky. Drawing a scene builds them when they
  // are still missing (DrawEmpty needs none); a host calls this after its first frame is on
  // screen, so that frame waits for none of them. False with the compiler's message.
  bool BuildScenePrograms(std::string& error);

  // Reading back (call before the window's Swap)
  // What the back buffer holds now, rows bottom-up.
  RgbaImage ReadPixels() const;
  // Writes ReadPixels() as a PNG; false with the reason when the file cannot be written.
  bool SaveScreenshot(const std::filesystem::path& path, std::string& error) const;

  // Queries
  const DrawList& drawList() const { return list_; }
  const RenderStats& stats() const { return stats_; }

 private:
  Renderer();
  bool Init(const RendererSettings& settings, std::string& error);
  bool BeginFrame(glm::ivec2 size);
  void EndFrame();
  bool BindFrameTarget();
  bool HasScenePrograms();
  void DrawSky(const DrawList& list);
  void DrawGroups(const DrawList& list, bool transparent);
  void DrawShadows(const DrawList& list);
  void DrawParticles(const DrawList& list);
  void UploadInstances(const DrawList& list);

  RendererSettings settings_;
  std::unique_ptr<ShaderProgram> sky_, lit_, shadow_, shadowApply_, particle_;
  std::unique_ptr<GpuMeshCache> meshes_;
  // Only made when the frame cannot go straight to the window (multisampling, or a window
  // without depth or alpha).
  std::unique_ptr<FrameTarget> frame_;
  bool drawsToWindow_ = false;
  unsigned int emptyVertexArray_ = 0;
  unsigned int instanceBuffer_ = 0, instanceTexture_ = 0;
  unsigned int shadowBuffer_ = 0, shadowTexture_ = 0;
  unsigned int particleBuffer_ = 0, particleTexture_ = 0;
  std::vector<Vec4> shadowTexels_;
  std::vector<InstanceData> instanceRecords_;
  std::vector<int> groupFirstInstance_;
  glm::ivec2 lastSize_{0};
  bool frameFailureReported_ = false;
  bool programFailureReported_ = false;
  DrawList list_;
  RenderStats stats_;
};

}  // namespace engine
