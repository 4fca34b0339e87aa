#pragma once
// A development tool: its key writes the current frame as an image into a "screenshots" folder
// under the data folder, with a random ten-character name.
#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/input/Key.hpp"

namespace game {

class ScreenCapture : public engine::Component {
 public:
  enum class Format : std::int32_t { RAW = 0, JPG = 1, PNG = 2, PPM = 3 };

  void onFrame() override;

  // The full path for a new screenshot file; fills `folder` on first use when it is empty. Empty,
  // after one warning, when that folder cannot be made.
  std::string UniqueFilename();

  engine::Key captureScreenshotKey = engine::Key::K;
  Format format = Format::PNG;
  std::string folder;

  static void Describe(engine::TypeBuilder<ScreenCapture>& type);
};

}  // namespace game

template <>
struct engine::EnumNames<game::ScreenCapture::Format> {
  using F = game::ScreenCapture::Format;
  static constexpr std::array<std::pair<F, std::string_view>, 4> entries{
      {{F::RAW, "RAW"}, {F::JPG, "JPG"}, {F::PNG, "PNG"}, {F::PPM, "PPM"}}};
};
