#pragma once
// A screenshot the window tests read back: RGB pixels addressed from the bottom left, as the
// pointer and the camera's projection count them.
#include <cstddef>
#include <filesystem>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/core/Math.hpp"

namespace testing_support {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  engine::Vec3 At(int x, int yFromBottom) const {
    const std::size_t at = (static_cast<std::size_t>(height - 1 - yFromBottom) * width + x) * 3;
    return {rgb[at] / 255.0f, rgb[at + 1] / 255.0f, rgb[at + 2] / 255.0f};
  }
  engine::Vec3 At(engine::Vec2 fromBottomLeft) const {
    return At(static_cast<int>(fromBottomLeft.x), static_cast<int>(fromBottomLeft.y));
  }
};

// Empty (no pixels) when the file is missing or not a picture.
inline Picture LoadPicture(const std::filesystem::path& file) {
  Picture picture;
  int channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 3);
  if (data) picture.rgb.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 3);
  stbi_image_free(data);
  return picture;
}

}  // namespace testing_support
