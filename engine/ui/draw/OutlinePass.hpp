#pragma once
// Outlined text in one pass: the glyphs are drawn once more in the outline colour, each quad grown
// by the outline's width, and the overlay's GL pass takes the most coverage found that far around
// each pixel. Draw-list callbacks mark where an outline starts and ends, so the text keeps its
// place in the draw order.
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

  // Per frame, before painting.
  void NewFrame() { outlines_.clear(); }
  // Starts an outline `pixels` wide (framebuffer pixels; `points` in ImGui's units) for text in
  // `font` at `size`: the glyphs added next, up to End, are drawn as it. False, with nothing
  // added, when the outline would reach farther than the atlas's padding allows: draw it the
  // ordinary way then.
  bool Begin(ImDrawList& list, const ImFont& font, float size, float pixels, float points);
  // Grows the glyph quads added since `firstVertex` by `points` and ends the outline.
  void End(ImDrawList& list, int firstVertex, float points);

  // The outline's width in framebuffer pixels when `command` is a Begin's marker, else 0.
  static float ReachOf(const ImDrawCmd& command);

 private:
  static void Marker(const ImDrawList* list, const ImDrawCmd* command);

  std::deque<float> outlines_;  // one width per outlined text this frame, read by the GL pass
};

}  // namespace engine
