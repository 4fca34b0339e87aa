#include "engine/ui/draw/OverlayFonts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <imgui.h>

#include "engine/core/Log.hpp"
#include "engine/ui/draw/OutlinePass.hpp"

namespace engine {

namespace {

// Phone text runs from small captions to big counters; larger sizes are drawn down from these.
constexpr float kBakedSizes[] = {18.0f, 32.0f, 56.0f, 96.0f};
// Texels of the rounded-corner disc's radius: the panels' corners are about this size on a
// phone-sized screen, so it is drawn near one to one.
constexpr int kCornerTexels = 48;

bool IsReadableFile(const std::filesystem::path& file) {
  std::error_code code;
  return std::filesystem::is_regular_file(file, code);
}

}  // namespace

std::unique_ptr<OverlayFonts> OverlayFonts::Start(const std::filesystem::path& fontPath) {
  std::error_code code;
  const bool folder = std::filesystem::is_directory(fontPath, code);
  std::unique_ptr<OverlayFonts> fonts(new OverlayFonts());
  fonts->boldFile_ = folder ? fontPath / "DejaVuSans-Bold.ttf" : fontPath;
  fonts->regularFile_ = folder ? fontPath / "DejaVuSans.ttf" : fontPath;
  OverlayFonts* self = fonts.get();
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the bake runs now.
  std::packaged_task<void()> task([self] { self->Bake(self->boldFile_, self->regularFile_); });
  fonts->bake_ = task.get_future();
  task();
#else
  fonts->bake_ = std::async(std::launch::async, [self] { self->Bake(self->boldFile_, self->regularFile_); });
#endif
  return fonts;
}

OverlayFonts::OverlayFonts() : atlas_(std::make_unique<ImFontAtlas>()) {}

OverlayFonts::~OverlayFonts() {
  if (bake_.valid()) bake_.wait();
}

void OverlayFonts::Bake(const std::filesystem::path& boldFile, const std::filesystem::path& regularFile) {
  // The built-in face comes first so ImGui windows (the inspector) keep their small font.
  ImFont* builtIn = atlas_->AddFontDefault();
  builtIn_ = !(IsReadableFile(boldFile) && IsReadableFile(regularFile) && LoadFaces(boldFile, bold_) &&
               LoadFaces(regularFile, regular_));
  if (builtIn_) {
    // Faces already added stay in the atlas unused; text picks only the built-in one.
    bold_ = regular_ = {{builtIn->FontSize, builtIn}};
  }
  // Room around each glyph for the outline pass to reach into.
  atlas_->TexGlyphPadding = OutlinePass::kGlyphPadding;
  // Only as tall as the glyphs need: rounding up to a power of two nearly doubles it.
  atlas_->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  const int corner = atlas_->AddCustomRectRegular(kCornerTexels, kCornerTexels);
  if (atlas_->Build()) DrawRoundedCorner(corner);
}

// Coverage of a disc centred on the square's maximum corner, one texel of soft edge. The area
// handed out stops half a texel inside, so filtering never reads the padding around it.
void OverlayFonts::DrawRoundedCorner(int rect) {
  const ImFontAtlasCustomRect* area = rect >= 0 ? atlas_->GetCustomRectByIndex(rect) : nullptr;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas_->GetTexDataAsAlpha8(&pixels, &width, &height);
  if (!area || !area->IsPacked() || !pixels) return;
  const float radius = static_cast<float>(kCornerTexels);
  for (int y = 0; y < area->Height; ++y) {
    for (int x = 0; x < area->Width; ++x) {
      const float dx = radius - (static_cast<float>(x) + 0.5f), dy = radius - (static_cast<float>(y) + 0.5f);
      const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      pixels[(area->Y + y) * width + area->X + x] = static_cast<unsigned char>(coverage * 255.0f + 0.5f);
    }
  }
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  corner_ = {(static_cast<float>(area->X) + 0.5f) / w, (static_cast<float>(area->Y) + 0.5f) / h,
             (static_cast<float>(area->X + area->Width) - 0.5f) / w, (static_cast<float>(area->Y + area->Height) - 0.5f) / h};
}

bool OverlayFonts::LoadFaces(const std::filesystem::path& file, Faces& faces) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in || bytes.empty()) return false;
  // Every size of a face reads the same copy of its file.
  files_.push_back(std::move(bytes));
  std::vector<unsigned char>& data = files_.back();
  for (float size : kBakedSizes) {
    // Horizontal oversampling sharpens small text only; skipping it for the big faces keeps the
    // atlas quick to make.
    ImFontConfig config;
    config.OversampleH = size >= 30.0f ? 1 : 2;
    config.OversampleV = 1;
    config.FontDataOwnedByAtlas = false;
    std::snprintf(config.Name, sizeof(config.Name), "%s, %.0fpx", file.filename().string().c_str(), size);
    ImFont* font = atlas_->AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), size, &config);
    if (!font) return false;
    faces.emplace_back(size, font);
  }
  return true;
}

ImFontAtlas& OverlayFonts::Finish() {
  if (bake_.valid()) bake_.get();
  if (builtIn_ && !warned_) {
    LogWarning("overlay font: cannot read " + boldFile_.string() + " and " + regularFile_.string() +
               "; drawing text with the built-in font");
  }
  warned_ = true;
  return *atlas_;
}

void OverlayFonts::ReleaseFiles() {
  Finish();
  atlas_->ClearInputData();
  files_.clear();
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
