#pragma once
// The overlay's textures (glyph atlas, sprites, the blank sprite) are all filtered linearly and
// clamped at their edges, so a nine-slice border or a glyph never samples its neighbour.
#include <epoxy/gl.h>

namespace engine {

// Makes a texture with those parameters and leaves it bound to GL_TEXTURE_2D.
inline GLuint NewOverlayTexture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace engine
