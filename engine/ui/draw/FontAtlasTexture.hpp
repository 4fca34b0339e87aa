#pragma once
// The overlay's glyph atlas on the GPU as one channel, sampled as white with the glyph's coverage
// in alpha: the same pixels as ImGui's own RGBA upload in a quarter of the memory.
namespace engine {

class FontAtlasTexture {
 public:
  FontAtlasTexture() = default;
  ~FontAtlasTexture();
  FontAtlasTexture(const FontAtlasTexture&) = delete;
  FontAtlasTexture& operator=(const FontAtlasTexture&) = delete;

  // Builds the current ImGui context's atlas, uploads it as the atlas's texture and frees the
  // atlas's CPU pixels. Call after ImGui_ImplOpenGL3_Init, with its GL context
  // current. False when the atlas cannot be built or the driver refuses the texture.
  bool Upload();

  // Makes the ImGui OpenGL backend's shader and buffers without its RGBA font texture.
  static void CreateBackendObjects();

 private:
  unsigned texture_ = 0;
};

}  // namespace engine
