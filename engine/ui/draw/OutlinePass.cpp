/*
 * Brackets a run of glyph quads in a draw list with two callbacks and enlarges the quads between
 * them. Begin stores the width and adds a marker pointing at it, the caller adds its text, and End
 * grows those quads and adds the closing marker. The GL pass recovers the width with ReachOf.
 */
#include "engine/ui/draw/OutlinePass.hpp"

#include <algorithm>

namespace engine {

bool OutlinePass::Begin(ImDrawList& list, const ImFont& font, float size, float pixels, float points) {
  if (size <= 0.0f || pixels <= 0.0f || !font.ContainerAtlas) return false;
  // Atlas texels per point of this face at this size, read off one of its glyphs (the bake's
  // oversampling makes them more than one per font unit).
  const ImFontGlyph* glyph = font.FindGlyphNoFallback('M');
  const ImFontAtlas& atlas = *font.ContainerAtlas;
  if (!glyph || glyph->X1 <= glyph->X0 || glyph->Y1 <= glyph->Y0) return false;
  const float perUnit = std::max((glyph->U1 - glyph->U0) * static_cast<float>(atlas.TexWidth) / (glyph->X1 - glyph->X0),
                                 (glyph->V1 - glyph->V0) * static_cast<float>(atlas.TexHeight) / (glyph->Y1 - glyph->Y0));
  // With 2 texels per font unit, a 32-unit font drawn at 16 and an outline of 1 point, this is 1 *
  // 2 * 32 / 16 = 4 texels, over the limit of 3.5, so Begin refuses.
  const float texels = points * perUnit * font.FontSize / size;
  if (texels > kWidestTexels) return false;
  // A deque keeps its elements in place as it grows, so the pointers in earlier markers hold until
  // NewFrame clears them.
  outlines_.push_back(pixels);
  list.AddCallback(Marker, &outlines_.back());
  return true;
}

void OutlinePass::End(ImDrawList& list, int firstVertex, float points) {
  // Each glyph is four corners: top-left, top-right, bottom-right, bottom-left.
  ImDrawVert* vertices = list.VtxBuffer.Data;
  for (int i = firstVertex; i + 3 < list.VtxBuffer.Size; i += 4) {
    ImDrawVert& a = vertices[i];
    ImDrawVert& c = vertices[i + 2];
    const ImVec2 span(c.pos.x - a.pos.x, c.pos.y - a.pos.y);
    if (span.x <= 0.0f || span.y <= 0.0f) continue;
    // Position and UV grow at the same rate, so the glyph keeps its size and place and only the
    // margin around it is added.
    const ImVec2 uvPerPoint((c.uv.x - a.uv.x) / span.x, (c.uv.y - a.uv.y) / span.y);
    const ImVec2 grow(points * uvPerPoint.x, points * uvPerPoint.y);
    a.pos = ImVec2(a.pos.x - points, a.pos.y - points);
    a.uv = ImVec2(a.uv.x - grow.x, a.uv.y - grow.y);
    c.pos = ImVec2(c.pos.x + points, c.pos.y + points);
    c.uv = ImVec2(c.uv.x + grow.x, c.uv.y + grow.y);
    vertices[i + 1].pos = ImVec2(c.pos.x, a.pos.y);
    vertices[i + 1].uv = ImVec2(c.uv.x, a.uv.y);
    vertices[i + 3].pos = ImVec2(a.pos.x, c.pos.y);
    vertices[i + 3].uv = ImVec2(a.uv.x, c.uv.y);
  }
  list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

void OutlinePass::Marker(const ImDrawList*, const ImDrawCmd*) {}

float OutlinePass::ReachOf(const ImDrawCmd& command) {
  if (command.UserCallback != Marker || !command.UserCallbackData) return 0.0f;
  return *static_cast<const float*>(command.UserCallbackData);
}

}  // namespace engine
