#include "engine/render/gl/FrameTarget.hpp"

#include "engine/render/gl/RenderShaders.hpp"
#include "engine/render/gl/ShaderProgram.hpp"

namespace engine {

std::unique_ptr<FrameTarget> FrameTarget::Create(std::string& error) {
  std::unique_ptr<FrameTarget> target(new FrameTarget());
  target->present_ = ShaderProgram::Build("present", shaders::kPresentVertex, shaders::kPresentFragment, error);
  if (!target->present_) return nullptr;
  target->frameSampler_ = target->present_->Uniform("uFrame");
  glGenVertexArrays(1, &target->presentVertexArray_);
  return target;
}

FrameTarget::~FrameTarget() {
  Release();
  if (presentVertexArray_) glDeleteVertexArrays(1, &presentVertexArray_);
}

void FrameTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = colorTexture_ = depth_ = 0;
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
  if (samples > 0) {
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  } else {
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
  }
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Release();
    return false;
  }
  size_ = size;
  samples_ = samples;
  return true;
}

void FrameTarget::PresentToWindow() const {
  if (samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  present_->Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colorTexture_);
  glUniform1i(frameSampler_, 0);
  glBindVertexArray(presentVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // The next frame draws into this texture; nothing may still sample it then.
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
