#pragma once
// Draws ImGui's draw data with one GL program: the glyph atlas stays bound on its own unit, so
// text, filled shapes and outlines (taps of the atlas per vertex) join the sprites' draws, and
// a draw call is only cut where the sprite or the clip rectangle changes. Buffers are uploaded
// only when the frame's geometry differs from the last one's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include "engine/ui/draw/OverlayFrameStats.hpp"

namespace engine {

class ShaderProgram;

class OverlayGlPass {
 public:
  // Needs the GL context current. Null, with `error` set, when the program cannot be built.
  static std::unique_ptr<OverlayGlPass> Create(std::string& error);
  ~OverlayGlPass();
  OverlayGlPass(const OverlayGlPass&) = delete;
  OverlayGlPass& operator=(const OverlayGlPass&) = delete;

  // The atlas texture whose commands sample coverage from its red channel.
  void SetAtlas(ImTextureID atlas) { atlas_ = atlas; }
  void Render(const ImDrawData& data);
  const OverlayFrameStats& lastFrame() const { return stats_; }

 private:
  struct Vertex {
    ImVec2 position;
    ImVec2 uv;
    ImU32 color;
    float reach;  // < 0: sprite texel; 0: atlas coverage; > 0: outline this many pixels wide
  };
  struct Batch {
    std::uint32_t firstIndex = 0, count = 0;
    unsigned sprite = 0;  // 0 while only the atlas is sampled
    ImVec4 clip;
  };
  OverlayGlPass() = default;
  bool Build(std::string& error);
  void Gather(const ImDrawData& data);
  void Upload();
  void SetUpState(const ImDrawData& data, int width, int height);
  void Submit(const Batch& batch, const ImDrawData& data, int height);

  std::unique_ptr<ShaderProgram> program_;
  unsigned vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, blank_ = 0;
  int toClip_ = -1;
  ImTextureID atlas_ = nullptr;
  std::vector<Vertex> vertices_, lastVertices_;
  std::vector<std::uint32_t> indices_, lastIndices_;
  std::vector<Batch> batches_;
  OverlayFrameStats stats_;
};

}  // namespace engine
