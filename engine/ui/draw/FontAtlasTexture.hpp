#pragma once
// The overlay's glyph atlas on the GPU as one channel, the glyph's coverage in red (the overlay's
// GL pass reads it so): the same pixels as an RGBA upload in a quarter of the memory.
namespace engine {

class FontAtlasTexture {
 public:
  FontAtlasTexture() = default;
  ~FontAtlasTexture();
  FontAtlasTexture(const FontAtlasTexture&) = delete;
  FontAtlasTexture& operator=(const FontAtlasTexture&) = delete;

  // Builds the current ImGui context's atlas, uploads it as the atlas's texture and frees the
  // atlas's CPU pixels. Needs the GL context current. False when the atlas cannot be built or
  // the driver refuses the texture.
  bool Upload();

 private:
  unsigned texture_ = 0;
};

}  // namespace engine
