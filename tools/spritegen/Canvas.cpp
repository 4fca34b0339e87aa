/*
 * Rasterises shapes into a float RGBA buffer and saves it as an 8-bit PNG. Each fill samples the
 * shape's signed distance at pixel centres, turns it into coverage and blends the paint over what
 * is already there, so call order is layer order. The buffer stays premultiplied while painting;
 * saving works on a copy that is converted to straight alpha, bled and quantised, so a canvas can
 * be painted further afterwards.
 */
#include "Canvas.hpp"

#include <cstdint>
#include <stb_image_write.h>

#include "engine/core/Log.hpp"

namespace spritegen {
namespace {

// Distance is negative inside the shape, and the ramp is centred on the edge. With softness 4, a
// distance of 1 gives x = 0.25, which smoothstep lowers to about 0.16.
float Coverage(float distance, float softness) {
  const float x = std::clamp(0.5f - distance / softness, 0.0f, 1.0f);
  return softness <= 1.0f ? x : x * x * (3.0f - 2.0f * x);
}

std::uint8_t ToByte(float value) { return std::uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Canvas::Canvas(int width, int height)
    : width(width), height(height), pixels(std::size_t(width) * std::size_t(height) * 4, 0.0f) {}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness, float opacity) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Vec2 p = {float(x) + 0.5f, float(y) + 0.5f};
      const float coverage = Coverage(shape(p), softness);
      // Skipping here also spares the paint call for pixels the shape doesn't touch.
      if (coverage <= 0.0f) continue;
      const Color c = paint(p);
      const float alpha = c.a * coverage * opacity;
      float* px = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
      px[0] = c.r * alpha + px[0] * (1.0f - alpha);
      px[1] = c.g * alpha + px[1] * (1.0f - alpha);
      px[2] = c.b * alpha + px[2] * (1.0f - alpha);
      px[3] = alpha + px[3] * (1.0f - alpha);
    }
}

void Canvas::Fill(const Shape& shape, Color color, float softness, float opacity) {
  Fill(shape, Solid(color), softness, opacity);
}

void Canvas::FillOutlined(const Shape& shape, const Paint& paint, Color outline, float outlineWidth) {
  // The grown shape is a solid silhouette, not a ring, so it must go first and shows through a
  // translucent paint.
  Fill(Grow(shape, outlineWidth), outline);
  Fill(shape, paint);
}

void Canvas::BleedColour(std::vector<float>& rgba) const {
  std::vector<bool> known(std::size_t(width) * std::size_t(height));
  for (std::size_t i = 0; i < known.size(); ++i) known[i] = rgba[i * 4 + 3] > 0.0f;
  // A few rings of dilation cover what bilinear filtering and mipmaps reach.
  for (int pass = 0; pass < 8; ++pass) {
    // New pixels are marked in a copy, so each pass reads only earlier colours and grows by
    // exactly one ring, whatever the scan order.
    std::vector<bool> next = known;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
        if (known[i]) continue;
        float sum[3] = {0, 0, 0};
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const std::size_t n = std::size_t(ny) * std::size_t(width) + std::size_t(nx);
            if (!known[n]) continue;
            for (int k = 0; k < 3; ++k) sum[k] += rgba[n * 4 + std::size_t(k)];
            ++count;
          }
        if (count == 0) continue;
        // Alpha stays 0, so the picture looks unchanged.
        for (int k = 0; k < 3; ++k) rgba[i * 4 + std::size_t(k)] = sum[k] / float(count);
        next[i] = true;
      }
    known = std::move(next);
  }
}

bool Canvas::WritePng(const std::filesystem::path& path) const {
  std::vector<float> straight = pixels;
  for (std::size_t i = 0; i < straight.size(); i += 4) {
    const float alpha = straight[i + 3];
    // Must precede the bleed, which averages straight colours; the zero check avoids dividing by
    // zero.
    for (std::size_t k = 0; k < 3; ++k) straight[i + k] = alpha > 0.0f ? straight[i + k] / alpha : 0.0f;
  }
  BleedColour(straight);
  std::vector<std::uint8_t> bytes(straight.size());
  for (std::size_t i = 0; i < straight.size(); ++i) bytes[i] = ToByte(straight[i]);
  if (!stbi_write_png(path.string().c_str(), width, height, 4, bytes.data(), width * 4)) {
    engine::LogError("cannot write " + path.string());
    return false;
  }
  return true;
}

}  // namespace spritegen
