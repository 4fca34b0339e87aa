#pragma once
// A picture for the overlay: a PNG under <assets root>/sprites/<name>.png. Opening one reads only
// its size, so headless runs never decode pixels; drawing asks for the pixels on first use.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class AssetLibrary;

class Sprite {
 public:
  // Loading
  // Null with `error` set when the file is missing or not an image.
  static std::shared_ptr<Sprite> Open(std::string name, std::filesystem::path file, std::string& error);
  // A sprite made in code: RGBA, 8 bits per channel, rows from the top.
  static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  // Queries
  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Width over height.
  float aspect() const { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f; }

  // Pixels: RGBA, 8 bits per channel, rows from the top, decoded on the first call. Empty, after
  // one warning, when the file can no longer be read.
  const std::vector<std::uint8_t>& pixels() const;
  bool HasPixels() const;

  Sprite(std::string name, std::filesystem::path file, int width, int height);

 private:
  void DecodePixels() const;

  std::string name_;
  std::filesystem::path file_;
  int width_ = 0;
  int height_ = 0;
  mutable std::once_flag decodeOnce_;
  mutable std::vector<std::uint8_t> pixels_;
};

// The asset loader for sprites: `name` may hold sub-folders ("icons/money") but may not leave
// the sprites folder.
std::shared_ptr<Sprite> LoadSprite(AssetLibrary& library, std::string_view name, std::string& error);

}  // namespace engine
