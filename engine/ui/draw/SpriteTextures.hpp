#pragma once
// GL textures of the sprites the overlay draws, uploaded once each and freed when no scene
// holds the sprite any more.
#include <map>
#include <memory>

#include <imgui.h>

#include "engine/ui/Sprite.hpp"

namespace engine {

class SpriteTextures {
 public:
  SpriteTextures() = default;
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;
  // Needs the GL context current.
  ~SpriteTextures();

  // The sprite's texture, or null when its pixels cannot be read.
  ImTextureID Get(const std::shared_ptr<Sprite>& sprite);
  void ReleaseUnused();

 private:
  static unsigned Upload(const Sprite& sprite);

  std::map<std::weak_ptr<Sprite>, unsigned, std::owner_less<std::weak_ptr<Sprite>>> textures_;
};

}  // namespace engine
