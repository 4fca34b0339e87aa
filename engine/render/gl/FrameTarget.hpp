#pragma once
// The off-screen frame the renderer draws into: colour with an alpha channel the shadow pass
// uses as scratch, depth, optional multisampling. Presented to the window by a copy pass, or a
// resolving blit when multisampled.
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {

class ShaderProgram;

class FrameTarget {
 public:
  // Null, with the compiler's message, when the copy pass does not build.
  static std::unique_ptr<FrameTarget> Create(std::string& error);
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;
  ~FrameTarget();

  // Makes the target `size` with `samples` (0 = none) and binds it for drawing. False when the
  // driver refuses the combination.
  bool Bind(glm::ivec2 size, int samples);
  // Copies (and resolves) the frame to the window's back buffer; leaves blending, depth and
  // culling off and the window's framebuffer bound.
  void PresentToWindow() const;
  glm::ivec2 size() const { return size_; }

 private:
  FrameTarget() = default;
  void Release();

  std::unique_ptr<ShaderProgram> present_;
  GLuint presentVertexArray_ = 0;
  GLint frameSampler_ = -1;
  GLuint framebuffer_ = 0;
  GLuint color_ = 0;         // a renderbuffer when multisampled
  GLuint colorTexture_ = 0;  // otherwise a texture the copy pass reads
  GLuint depth_ = 0;
  glm::ivec2 size_{0};
  int samples_ = -1;
};

}  // namespace engine
