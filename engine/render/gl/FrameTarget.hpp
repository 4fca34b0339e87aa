#pragma once
// An off-screen frame for when the window's own buffer will not do: multisampled drawing, or a
// window without the depth or alpha the renderer needs. Colour with an alpha channel the shadow
// pass uses as scratch, and depth; presented by a blit that resolves the samples.
#include <epoxy/gl.h>

#include "engine/core/Math.hpp"

namespace engine {

class FrameTarget {
 public:
  FrameTarget() = default;
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;
  ~FrameTarget();

  // Makes the target `size` with `samples` (0 = none) and binds it for drawing. False when the
  // driver refuses the combination.
  bool Bind(glm::ivec2 size, int samples);
  // Blits (and resolves) the frame into the window's back buffer and leaves that bound.
  void PresentToWindow() const;
  glm::ivec2 size() const { return size_; }

 private:
  void Release();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  glm::ivec2 size_{0};
  int samples_ = -1;
};

}  // namespace engine
