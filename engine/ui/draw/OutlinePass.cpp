#include "engine/ui/draw/OutlinePass.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
constexpr const char* kVersion = "#version 300 es\nprecision mediump float;\n";
#else
constexpr const char* kVersion = "#version 330 core\n";
#endif

constexpr const char* kVertex = R"(uniform mat4 uProjection;
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The eight taps sit where the eight offset copies of the glyph would, `uReach` pixels away.
constexpr const char* kFragment = R"(uniform sampler2D uTexture;
uniform float uReach;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec2 x = dFdx(vUv) * uReach;
  vec2 y = dFdy(vUv) * uReach;
  float coverage = 0.0;
  coverage = max(coverage, texture(uTexture, vUv + x).a);
  coverage = max(coverage, texture(uTexture, vUv - x).a);
  coverage = max(coverage, texture(uTexture, vUv + y).a);
  coverage = max(coverage, texture(uTexture, vUv - y).a);
  coverage = max(coverage, texture(uTexture, vUv + x + y).a);
  coverage = max(coverage, texture(uTexture, vUv + x - y).a);
  coverage = max(coverage, texture(uTexture, vUv - x + y).a);
  coverage = max(coverage, texture(uTexture, vUv - x - y).a);
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

GLuint Compile(GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  const char* parts[] = {kVersion, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

OutlinePass::~OutlinePass() {
  if (program_) glDeleteProgram(program_);
}

bool OutlinePass::Begin(ImDrawList& list, const ImFont& font, float size, float pixels, float points) {
  if (size <= 0.0f || pixels <= 0.0f || !font.ContainerAtlas) return false;
  // Atlas texels per point of this face at this size, read off one of its glyphs (the bake's
  // oversampling makes them more than one per font unit).
  const ImFontGlyph* glyph = font.FindGlyphNoFallback('M');
  const ImFontAtlas& atlas = *font.ContainerAtlas;
  if (!glyph || glyph->X1 <= glyph->X0 || glyph->Y1 <= glyph->Y0) return false;
  const float perUnit = std::max((glyph->U1 - glyph->U0) * static_cast<float>(atlas.TexWidth) / (glyph->X1 - glyph->X0),
                                 (glyph->V1 - glyph->V0) * static_cast<float>(atlas.TexHeight) / (glyph->Y1 - glyph->Y0));
  const float texels = points * perUnit * font.FontSize / size;
  if (texels > kWidestTexels) return false;
  outlines_.push_back({this, pixels});
  list.AddCallback(Use, &outlines_.back());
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

// Called by ImGui's GL pass with its program bound: ours takes over, with the same vertex layout
// and projection, until the reset that End adds.
void OutlinePass::Use(const ImDrawList*, const ImDrawCmd* command) {
  const auto& outline = *static_cast<const Outline*>(command->UserCallbackData);
  OutlinePass& pass = *outline.pass;
  GLint backend = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &backend);
  if (backend == 0) return;
  if (pass.builtFor_ != static_cast<unsigned>(backend)) pass.Build(static_cast<unsigned>(backend));
  if (!pass.program_) return;
  float projection[16] = {};
  glGetUniformfv(static_cast<GLuint>(backend), pass.backendProjection_, projection);
  glUseProgram(pass.program_);
  glUniformMatrix4fv(pass.projection_, 1, GL_FALSE, projection);
  glUniform1i(pass.texture_, 0);
  glUniform1f(pass.reach_, outline.pixels);
}

// Links our program with the attribute slots of ImGui's, which set up the vertex array.
void OutlinePass::Build(unsigned backendProgram) {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
  builtFor_ = backendProgram;
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertex);
  const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, kFragment) : 0;
  if (!fragment) {
    if (vertex) glDeleteShader(vertex);
    return;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  const std::pair<const char*, const char*> slots[] = {{"aPosition", "Position"}, {"aUv", "UV"}, {"aColor", "Color"}};
  for (const auto& [ours, theirs] : slots) {
    const GLint slot = glGetAttribLocation(backendProgram, theirs);
    if (slot >= 0) glBindAttribLocation(program, static_cast<GLuint>(slot), ours);
  }
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    glDeleteProgram(program);
    return;
  }
  program_ = program;
  projection_ = glGetUniformLocation(program, "uProjection");
  texture_ = glGetUniformLocation(program, "uTexture");
  reach_ = glGetUniformLocation(program, "uReach");
  backendProjection_ = glGetUniformLocation(backendProgram, "ProjMtx");
}

}  // namespace engine
