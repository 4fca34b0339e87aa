#pragma once
// An RGBA image that shapes are painted onto back to front, then saved as a PNG.
#include <filesystem>
#include <vector>

#include "Paint.hpp"
#include "Shape.hpp"

namespace spritegen {

class Canvas {
 public:
  Canvas(int width, int height);

  // Queries
  int Width() const { return width; }
  int Height() const { return height; }
  Vec2 Centre() const { return {float(width) * 0.5f, float(height) * 0.5f}; }

  // Painting
  // softness is the width of the edge ramp in pixels: 1 is a crisp anti-aliased edge.
  void Fill(const Shape& shape, const Paint& paint, float softness = 1.0f, float opacity = 1.0f);
  void Fill(const Shape& shape, Color color, float softness = 1.0f, float opacity = 1.0f);
  // An outline of the given width around the shape, then the shape itself.
  void FillOutlined(const Shape& shape, const Paint& paint, Color outline, float outlineWidth);

  // Output
  // Returns false (and logs why) when the file cannot be written.
  bool WritePng(const std::filesystem::path& path) const;

 private:
  // Gives fully transparent pixels their neighbours' colour so filtering never fringes dark.
  void BleedColour(std::vector<float>& rgba) const;

  int width;
  int height;
  std::vector<float> pixels;  // premultiplied RGBA
};

}  // namespace spritegen
