/*
 * Moves ImGui's baked glyph atlas into a one-channel GL texture that this object owns and deletes.
 */
#include "engine/ui/draw/FontAtlasTexture.hpp"
#include "engine/ui/draw/OverlayTexture.hpp"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdint>

namespace engine {

FontAtlasTexture::~FontAtlasTexture() {
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

bool FontAtlasTexture::Upload() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
  if (!pixels || width <= 0 || height <= 0) return false;
  // Clears errors left by earlier GL calls, so the check below answers for this upload alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  texture_ = NewOverlayTexture();
  // Rows are packed at one byte a texel; the usual alignment of 4 would misread any width that is
  // not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  if (glGetError() != GL_NO_ERROR) return false;
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture_)));
  atlas.ClearTexData();
  return true;
}

}  // namespace engine
