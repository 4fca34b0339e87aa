/*
 * Draws an ImGui frame with its own shader and buffers, joining commands so that text, outlines
 * and sprites can share a draw call. Render runs the steps in order: Gather flattens the draw
 * lists into one vertex and index list plus batches, SetUpState sets the GL state and binds the
 * vertex array, Upload sends the lists if they changed, and Submit draws each batch. The `reach`
 * of each vertex links the two sides: Gather writes it, and the fragment shader chooses its
 * texture and sampling by it.
 */
#include "engine/ui/draw/OverlayGlPass.hpp"
#include "engine/ui/draw/OverlayTexture.hpp"

#include <epoxy/gl.h>

#include <cstring>
#include "engine/render/gl/ShaderProgram.hpp"
#include "engine/ui/draw/OutlinePass.hpp"

namespace engine {

namespace {

// aReach below zero means a sprite, zero plain atlas coverage, and above zero an outline that many
// pixels wide. It is passed on flat, so the fragment shader gets the exact value.
constexpr const char* kVertex = R"(uniform vec4 uToClip;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aReach;
out vec2 vUv;
out vec4 vColor;
flat out float vReach;
void main() {
  vUv = aUv;
  vColor = aColor;
  vReach = aReach;
  gl_Position = vec4(aPosition * uToClip.xy + uToClip.zw, 0.0, 1.0);
}
)";

// Neither texture has mipmaps, so level 0 is what texture() would read, and no tap depends on
// derivatives taken inside a branch. An outline takes the most coverage of the eight offset
// copies of the glyph, `vReach` pixels away.
constexpr const char* kFragment = R"(uniform sampler2D uSprite;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
flat in float vReach;
out vec4 fragColor;
void main() {
  vec2 x = dFdx(vUv) * vReach;
  vec2 y = dFdy(vUv) * vReach;
  if (vReach < 0.0) {
    fragColor = vColor * textureLod(uSprite, vUv, 0.0);
    return;
  }
  float coverage = 0.0;
  if (vReach > 0.0) {
    coverage = max(coverage, textureLod(uAtlas, vUv + x, 0.0).r);
    coverage = max(coverage, textureLod(uAtlas, vUv - x, 0.0).r);
    coverage = max(coverage, textureLod(uAtlas, vUv + y, 0.0).r);
    coverage = max(coverage, textureLod(uAtlas, vUv - y, 0.0).r);
    coverage = max(coverage, textureLod(uAtlas, vUv + x + y, 0.0).r);
    coverage = max(coverage, textureLod(uAtlas, vUv + x - y, 0.0).r);
    coverage = max(coverage, textureLod(uAtlas, vUv - x + y, 0.0).r);
    coverage = max(coverage, textureLod(uAtlas, vUv - x - y, 0.0).r);
  } else {
    coverage = textureLod(uAtlas, vUv, 0.0).r;
  }
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// The vertex shader's layout locations.
constexpr GLuint kPosition = 0, kUv = 1, kColor = 2, kReach = 3;
// Both textures stay bound at once on separate units, which is what lets one draw mix sprites and
// text.
constexpr GLint kSpriteUnit = 0, kAtlasUnit = 1;

unsigned TextureOf(ImTextureID id) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(id)); }

bool SameClip(const ImVec4& a, const ImVec4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Compares raw bytes, so T has to be plain data. Two empty lists are equal without calling memcmp,
// as their data() may be null.
template <typename T>
bool SameContents(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

std::unique_ptr<OverlayGlPass> OverlayGlPass::Create(std::string& error) {
  std::unique_ptr<OverlayGlPass> pass(new OverlayGlPass());
  if (!pass->Build(error)) return nullptr;
  return pass;
}

OverlayGlPass::~OverlayGlPass() {
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (blank_) glDeleteTextures(1, &blank_);
}

bool OverlayGlPass::Build(std::string& error) {
  program_ = ShaderProgram::Build("the overlay's", kVertex, kFragment, error);
  if (!program_) return false;
  toClip_ = program_->Uniform("uToClip");
  program_->Use();
  // Sampler units are stored in the program, so setting them once here is enough; the program must
  // be in use for glUniform1i to reach it.
  glUniform1i(program_->Uniform("uSprite"), kSpriteUnit);
  glUniform1i(program_->Uniform("uAtlas"), kAtlasUnit);
  glUseProgram(0);

  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The index buffer's binding belongs to the vertex array, so the array is unbound first below
  // and keeps it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(kColor);
  // Normalized: a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offset(offsetof(Vertex, color)));
  glEnableVertexAttribArray(kReach);
  glVertexAttribPointer(kReach, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, reach)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  // Sprite commands sample the same kind of texture as this one, so the sprite unit never
  // holds another kind (a driver may build a program variant per kind).
  const unsigned char white[4] = {255, 255, 255, 255};
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  blank_ = NewOverlayTexture();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return true;
}

// One vertex and index list for the whole frame, each vertex told what it samples, and the
// commands joined into as few draws as the sprites and clip rectangles allow.
void OverlayGlPass::Gather(const ImDrawData& data) {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  stats_ = {};
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    // Indices count from the start of their own list. If the first list has 100 vertices, index 5
    // of the second becomes 105 here, before the command's own vertex offset.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const ImDrawVert& v : list.VtxBuffer) vertices_.push_back({v.pos, v.uv, v.col, 0.0f});
    float reach = 0.0f;
    for (const ImDrawCmd& command : list.CmdBuffer) {
      // The outline's markers are the only callbacks the overlay adds; no other is run.
      if (command.UserCallback) {
        // A marker sets the reach for the commands after it, until the reset marker or the end of
        // the list brings it back to 0.
        reach = command.UserCallback == ImDrawCallback_ResetRenderState ? 0.0f : OutlinePass::ReachOf(command);
        continue;
      }
      if (command.ElemCount == 0) continue;
      ++stats_.commands;
      const unsigned texture = TextureOf(command.GetTexID());
      const bool sprite = texture != 0 && command.GetTexID() != atlas_;
      const float kind = sprite ? -1.0f : reach;
      const auto first = static_cast<std::uint32_t>(indices_.size());
      for (unsigned i = 0; i < command.ElemCount; ++i) {
        const std::uint32_t index = base + command.VtxOffset + list.IdxBuffer[static_cast<int>(command.IdxOffset + i)];
        vertices_[index].reach = kind;
        indices_.push_back(index);
      }
      Batch* last = batches_.empty() ? nullptr : &batches_.back();
      // Text fits any batch with the same clip, and a batch without a sprite takes on the first
      // one it meets. Under one clip, text, sprite 7, text, sprite 7 make a single draw; a sprite
      // 9 after them starts a second. Only the last batch is tried, which keeps the draw order and
      // each batch's indices contiguous.
      const bool fits = last && SameClip(last->clip, command.ClipRect) &&
                        (!sprite || last->sprite == 0 || last->sprite == texture);
      if (fits) {
        last->count += command.ElemCount;
        if (sprite) last->sprite = texture;
      } else {
        batches_.push_back({first, command.ElemCount, sprite ? texture : 0u, command.ClipRect});
      }
    }
  }
}

void OverlayGlPass::Upload() {
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  // The last lists sent are still in the buffers, so an unchanged frame is drawn from them. The
  // index buffer is bound into the current vertex array, so SetUpState has to come before this.
  if (SameContents(vertices_, lastVertices_) && SameContents(indices_, lastIndices_)) return;
  // Fresh storage each time, so a driver never waits for the last frame's draws to finish.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
               GL_STREAM_DRAW);
  // Keeps what was just sent for the next comparison and hands the old storage back for Gather to
  // clear and refill. From here on `vertices_` and `indices_` no longer describe this frame.
  vertices_.swap(lastVertices_);
  indices_.swap(lastIndices_);
  stats_.uploaded = true;
}

void OverlayGlPass::SetUpState(const ImDrawData& data, int width, int height) {
  glViewport(0, 0, width, height);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that the target's opacity builds up: 0.5 drawn over 0.5 gives 0.5
  // + 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
#ifndef __EMSCRIPTEN__
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
#endif
  program_->Use();
  const float left = data.DisplayPos.x, top = data.DisplayPos.y;
  const float w = data.DisplaySize.x, h = data.DisplaySize.y;
  // Scale in xy, shift in zw, with y flipped because ImGui counts down from the top. For an 800 by
  // 600 display at the origin, (0, 0) goes to (-1, 1) and (800, 600) to (1, -1).
  glUniform4f(toClip_, 2.0f / w, -2.0f / h, -1.0f - 2.0f * left / w, 1.0f + 2.0f * top / h);
  glBindVertexArray(vertexArray_);
  glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
  glBindTexture(GL_TEXTURE_2D, TextureOf(atlas_));
  // The sprite unit is selected last and stays active, so Render's glBindTexture calls change the
  // sprite and leave the atlas bound.
  glActiveTexture(GL_TEXTURE0 + kSpriteUnit);
  glBindTexture(GL_TEXTURE_2D, blank_);
}

void OverlayGlPass::Render(const ImDrawData& data) {
  const int width = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
  const int height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
  if (width <= 0 || height <= 0) return;
  Gather(data);
  // Nothing to draw: leaves before any GL state is touched.
  if (indices_.empty()) return;
  SetUpState(data, width, height);
  Upload();
  unsigned bound = blank_;
  for (const Batch& batch : batches_) {
    // A batch without a sprite keeps whatever is bound, since none of its vertices sample it.
    if (batch.sprite != 0 && batch.sprite != bound) {
      glBindTexture(GL_TEXTURE_2D, batch.sprite);
      bound = batch.sprite;
    }
    Submit(batch, data, height);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glUseProgram(0);
}

void OverlayGlPass::Submit(const Batch& batch, const ImDrawData& data, int height) {
  const ImVec2 scale = data.FramebufferScale;
  const float minX = (batch.clip.x - data.DisplayPos.x) * scale.x, minY = (batch.clip.y - data.DisplayPos.y) * scale.y;
  const float maxX = (batch.clip.z - data.DisplayPos.x) * scale.x, maxY = (batch.clip.w - data.DisplayPos.y) * scale.y;
  // An empty clip rectangle draws nothing, and glScissor rejects negative sizes.
  if (maxX <= minX || maxY <= minY) return;
  // GL measures the scissor from the bottom: at height 600, a clip from y 100 to 150 starts at 600
  // - 150 = 450 and is 50 high.
  glScissor(static_cast<GLint>(minX), static_cast<GLint>(static_cast<float>(height) - maxY), static_cast<GLsizei>(maxX - minX),
            static_cast<GLsizei>(maxY - minY));
  // The start is given in bytes, so a batch whose first index is 300 begins at byte 1200.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
  ++stats_.drawCalls;
}

}  // namespace engine
