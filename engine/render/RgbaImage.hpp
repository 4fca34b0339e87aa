#pragma once
// Pixels read back from the screen: RGBA8, rows from the bottom up, so At(x, y) takes the same
// bottom-left coordinates as Camera::WorldToScreenPoint.
#include <array>
#include <cstdint>
#include <vector>

namespace engine {

struct RgbaImage {
  using Pixel = std::array<std::uint8_t, 4>;

  Pixel At(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
  }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  bool IsEmpty() const { return width <= 0 || height <= 0; }

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

}  // namespace engine
