/*
 * Caches one GL texture per sprite, keyed by weak pointers so the cache never keeps a sprite
 * alive. Get uploads on the first request and answers from the map afterwards; ReleaseUnused drops
 * the entries whose sprite has gone, and the destructor frees the rest.
 */
#include "engine/ui/draw/SpriteTextures.hpp"
#include "engine/ui/draw/OverlayTexture.hpp"

#include <epoxy/gl.h>

#include <cstdint>

namespace engine {

SpriteTextures::~SpriteTextures() {
  for (const auto& [sprite, texture] : textures_) {
    if (texture != 0) glDeleteTextures(1, &texture);
  }
}

ImTextureID SpriteTextures::Get(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite) return nullptr;
  auto it = textures_.find(sprite);
  // A failed upload is remembered as 0 so a broken file warns once, not every frame.
  if (it == textures_.end()) it = textures_.emplace(sprite, Upload(*sprite)).first;
  return it->second == 0 ? nullptr : reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(it->second));
}

// The map orders keys by owner, not address, so an expired key keeps its place and can still be
// erased, and a new sprite at a reused address gets its own entry.
void SpriteTextures::ReleaseUnused() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->first.expired()) {
      ++it;
      continue;
    }
    if (it->second != 0) glDeleteTextures(1, &it->second);
    it = textures_.erase(it);
  }
}

unsigned SpriteTextures::Upload(const Sprite& sprite) {
  const auto& pixels = sprite.pixels();
  if (pixels.empty() || sprite.width() <= 0 || sprite.height() <= 0) return 0;
  // NewOverlayTexture leaves its texture bound, so the caller's binding is saved here and put back
  // after the upload.
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  const GLuint texture = NewOverlayTexture();
  // RGBA rows are multiples of four bytes (3 pixels make 12), so alignment 4 adds no padding; row
  // length 0 means rows follow each other at the sprite's width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.width(), sprite.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return texture;
}

}  // namespace engine
