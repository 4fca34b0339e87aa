#pragma once
// The overlay's font faces, baked into an ImGui atlas at a few sizes so that any text size is
// drawn from a face at least that large. The bake runs on a worker thread, so it can overlap
// the window's start-up.
#include <filesystem>
#include <future>
#include <memory>
#include <utility>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace engine {

class OverlayFonts {
 public:
  // Starts reading and baking bold and regular DejaVu from `fontPath` (a folder holding
  // DejaVuSans-Bold.ttf and DejaVuSans.ttf, or one font file for both); ImGui's built-in font
  // when they cannot be read. Needs no ImGui context.
  static std::unique_ptr<OverlayFonts> Start(const std::filesystem::path& fontPath);
  ~OverlayFonts();
  OverlayFonts(const OverlayFonts&) = delete;
  OverlayFonts& operator=(const OverlayFonts&) = delete;

  // Waits for the bake and returns the built atlas (for an ImGui context to share); warns once
  // when the built-in font stands in.
  ImFontAtlas& Finish();
  // Once the atlas is on the GPU, its font files are not read again.
  void ReleaseFiles();

  // Where the atlas holds a quarter disc (its centre at the maximum corner), to draw rounded
  // corners as one quad each; empty when the atlas has none.
  struct Area {
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    bool empty() const { return u1 <= u0 || v1 <= v0; }
  };
  const Area& roundedCorner() const { return corner_; }

  // The face to draw `pixels`-high text with (it is scaled to exactly that size).
  ImFont* Pick(float pixels, bool bold) const;
  bool usesBuiltInFont() const { return builtIn_; }

 private:
  using Faces = std::vector<std::pair<float, ImFont*>>;
  OverlayFonts();
  void Bake(const std::filesystem::path& boldFile, const std::filesystem::path& regularFile);
  bool LoadFaces(const std::filesystem::path& file, Faces& faces);
  void DrawRoundedCorner(int rect);

  std::unique_ptr<ImFontAtlas> atlas_;
  std::future<void> bake_;
  std::filesystem::path boldFile_, regularFile_;
  bool warned_ = false;
  std::vector<std::vector<unsigned char>> files_;
  Faces bold_;
  Faces regular_;
  bool builtIn_ = false;
  Area corner_;
};

}  // namespace engine
