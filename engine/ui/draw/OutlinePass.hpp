#pragma once
// Outlined text in one pass: the glyphs are drawn once more in the outline colour, each quad grown
// by the outline's width, with a program that takes the most coverage found that far around
// each pixel. It runs inside ImGui's own GL pass through draw-list callbacks, so the text keeps
// its place in the draw order.
#include <deque>

#include <imgui.h>

namespace engine {

class OutlinePass {
 public:
  // Empty space the atlas leaves around each glyph: the farthest an outline may reach into it,
  // in atlas texels, is half of this (taps from the grown quad's rim reach twice as far).
  static constexpr int kGlyphPadding = 8;
  static constexpr float kWidestTexels = 3.5f;

  OutlinePass() = default;
  OutlinePass(const OutlinePass&) = delete;
  OutlinePass& operator=(const OutlinePass&) = delete;
  // Needs the GL context current.
  ~OutlinePass();

  // Per frame, before painting.
  void NewFrame() { outlines_.clear(); }
  // Starts an outline `pixels` wide (framebuffer pixels; `points` in ImGui's units) for text in
  // `font` at `size`: the glyphs added next, up to End, are drawn as it. False, with nothing
  // added, when the outline would reach farther than the atlas's padding allows: draw it the
  // ordinary way then.
  bool Begin(ImDrawList& list, const ImFont& font, float size, float pixels, float points);
  // Grows the glyph quads added since `firstVertex` by `points` and ends the outline.
  void End(ImDrawList& list, int firstVertex, float points);

 private:
  static void Use(const ImDrawList* list, const ImDrawCmd* command);
  void Build(unsigned backendProgram);

  unsigned program_ = 0;
  unsigned builtFor_ = 0;
  int projection_ = -1, texture_ = -1, reach_ = -1;
  int backendProjection_ = -1;
  struct Outline {
    OutlinePass* pass;
    float pixels;
  };
  std::deque<Outline> outlines_;  // one per outlined text this frame, read by its callback
};

}  // namespace engine
