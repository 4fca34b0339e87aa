#include "engine/ui/draw/OverlayFonts.hpp"

#include <string>
#include <system_error>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

// Phone text runs from small captions to big counters; larger sizes are drawn down from these.
constexpr float kBakedSizes[] = {18.0f, 32.0f, 56.0f, 96.0f};

bool IsReadableFile(const std::filesystem::path& file) {
  std::error_code code;
  return std::filesystem::is_regular_file(file, code);
}

}  // namespace

bool OverlayFonts::LoadFaces(const std::filesystem::path& file, Faces& faces) {
  if (!IsReadableFile(file)) return false;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  for (float size : kBakedSizes) {
    // Horizontal oversampling sharpens small text only; skipping it for the big faces keeps the
    // atlas (built on the first frame) quick to make.
    ImFontConfig config;
    config.OversampleH = size >= 30.0f ? 1 : 2;
    config.OversampleV = 1;
    ImFont* font = atlas.AddFontFromFileTTF(file.string().c_str(), size, &config);
    if (!font) return false;
    faces.emplace_back(size, font);
  }
  return true;
}

void OverlayFonts::Load(const std::filesystem::path& fontPath) {
  std::error_code code;
  const bool folder = std::filesystem::is_directory(fontPath, code);
  const std::filesystem::path boldFile = folder ? fontPath / "DejaVuSans-Bold.ttf" : fontPath;
  const std::filesystem::path regularFile = folder ? fontPath / "DejaVuSans.ttf" : fontPath;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  atlas.Clear();
  bold_.clear();
  regular_.clear();
  // The built-in face comes first so ImGui windows (the inspector) keep their small font.
  ImFont* builtIn = atlas.AddFontDefault();
  builtIn_ = !(IsReadableFile(boldFile) && IsReadableFile(regularFile) && LoadFaces(boldFile, bold_) &&
               LoadFaces(regularFile, regular_));
  if (builtIn_) {
    LogWarning("overlay font: cannot read " + boldFile.string() + " and " + regularFile.string() +
               "; drawing text with the built-in font");
    bold_ = regular_ = {{builtIn->FontSize, builtIn}};
  }
}

ImFont* OverlayFonts::Pick(float pixels, bool bold) const {
  const Faces& faces = bold ? bold_ : regular_;
  if (faces.empty()) return ImGui::GetFont();
  for (const auto& [size, font] : faces) {
    if (size >= pixels) return font;
  }
  return faces.back().second;
}

}  // namespace engine
