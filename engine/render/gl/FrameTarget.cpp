/*
 * Owns an off-screen framebuffer with a colour and a depth renderbuffer, reused from frame to
 * frame. Bind rebuilds all three only when the size or sample count changes, drawing follows, and
 * PresentToWindow copies the colour to the window. Every call that touches GL objects, the
 * destructor included, needs the owning context to be current.
 */
#include "engine/render/gl/FrameTarget.hpp"

namespace engine {

FrameTarget::~FrameTarget() { Release(); }

// Also resets the size and sample count, so a released target never passes for a matching one in
// Bind. Works on a partly built target, because zero names are skipped.
void FrameTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  size_ = glm::ivec2(0);
  samples_ = -1;
}

bool FrameTarget::Bind(glm::ivec2 size, int samples) {
  if (framebuffer_ && size == size_ && samples == samples_) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
  }
  Release();
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Returns to the window's framebuffer before deleting, so a refused combination leaves drawing
    // on the window. The recorded size stays zero and the next Bind tries again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Release();
    return false;
  }
  size_ = size;
  samples_ = samples;
  return true;
}

void FrameTarget::PresentToWindow() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A scissor rectangle left on by earlier drawing would clip the blit.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Source and destination rectangles are equal because GL does not allow scaling while resolving
  // a multisampled buffer.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
