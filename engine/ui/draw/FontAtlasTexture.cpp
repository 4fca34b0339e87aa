#include "engine/ui/draw/FontAtlasTexture.hpp"

#include <backends/imgui_impl_opengl3.h>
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
#ifdef __EMSCRIPTEN__
  // WebGL2 has no texture swizzle: there the atlas goes up as ImGui's white-with-alpha RGBA.
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
#else
  atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
#endif
  if (!pixels || width <= 0 || height <= 0) return false;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
#ifdef __EMSCRIPTEN__
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
#else
  // ImGui's shader multiplies the vertex colour by the texel: white with the coverage as alpha.
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
#endif
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  if (glGetError() != GL_NO_ERROR) return false;
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture_)));
  atlas.ClearTexData();
  return true;
}

void FontAtlasTexture::CreateBackendObjects() {
  // The backend always uploads io.Fonts as RGBA; a scratch atlas (the small built-in face) takes
  // that upload and is dropped with it.
  ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas* const ours = io.Fonts;
  ImFontAtlas scratch;
  io.Fonts = &scratch;
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  io.Fonts = ours;
}

}  // namespace engine
