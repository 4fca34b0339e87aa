#pragma once
// The overlay's font faces, baked into the ImGui atlas at a few sizes so that any text size is
// drawn from a face at least that large.
#include <filesystem>
#include <utility>
#include <vector>

#include <imgui.h>

namespace engine {

class OverlayFonts {
 public:
  // Bold and regular DejaVu from `fontPath` (a folder holding DejaVuSans-Bold.ttf and
  // DejaVuSans.ttf, or one font file for both); ImGui's built-in font, after one warning, when
  // they cannot be read. Call with the overlay's ImGui context current, before its first frame.
  void Load(const std::filesystem::path& fontPath);

  // The face to draw `pixels`-high text with (it is scaled to exactly that size).
  ImFont* Pick(float pixels, bool bold) const;
  bool usesBuiltInFont() const { return builtIn_; }

 private:
  using Faces = std::vector<std::pair<float, ImFont*>>;
  static bool LoadFaces(const std::filesystem::path& file, Faces& faces);

  Faces bold_;
  Faces regular_;
  bool builtIn_ = false;
};

}  // namespace engine
