/*
 * Turns a draw list into one frame in the window's back buffer. Render builds the list from the
 * world, and Draw uploads the instance records, then draws opaque groups, sky, shadows,
 * transparent groups and particles in that order, since later passes test against the depth and
 * blend over the colour left by earlier ones. BeginFrame picks the target and resets GL state;
 * EndFrame presents the separate target if one is used. The passes share depth, blend and cull
 * state, so a change that is not restored leaks into the next pass. Per-instance data reaches the
 * shaders as RGBA32F texels, not as vertex attributes.
 */
#include "engine/render/gl/Renderer.hpp"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderScene.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/gl/FrameTarget.hpp"
#include "engine/render/gl/GpuMeshCache.hpp"
#include "engine/render/gl/RenderShaders.hpp"
#include "engine/render/gl/ShaderProgram.hpp"

namespace engine {

namespace {
// Stream copies these records to the GPU byte for byte, so a new or resized field would shift
// every record after the first unless the shader's texel count changes with it.
static_assert(sizeof(InstanceData) == 6 * sizeof(Vec4), "the lit pass reads six texels per instance");
static_assert(sizeof(ParticleInstance) == 2 * sizeof(Vec4), "the particle pass reads two texels per particle");

constexpr Vec3 kShadowColor{0.10f, 0.13f, 0.22f};
// A far clip of 200 gives a uFogRange of 110 to 200.
constexpr float kFogStart = 0.55f;  // of the far clip distance

// Halfway from the sky colour to white: (0.2, 0.4, 0.8) becomes (0.6, 0.7, 0.9). The sky's horizon
// and the fog colour both come from here, so they cannot drift apart.
Vec3 HorizonOf(const Color& sky) { return glm::mix(Vec3(sky), Vec3(1.0f), 0.5f); }

// The frame can be drawn straight into the window's back buffer when that has a depth buffer and
// an alpha channel for the shadow pass.
bool WindowHasDepthAndAlpha() {
#ifdef __EMSCRIPTEN__
  // OpenGL ES names the default framebuffer's colour buffer GL_BACK in this query, while desktop
  // GL 3.3 expects GL_BACK_LEFT.
  constexpr GLenum kColor = GL_BACK;
#else
  constexpr GLenum kColor = GL_BACK_LEFT;
#endif
  // Both start at zero, so a query that fails without writing its result counts as a missing
  // buffer.
  GLint alpha = 0, depth = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, kColor, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
  // A window without one of them answers with an error on some drivers; it counts as missing.
  const bool answered = glGetError() == GL_NO_ERROR;
  // The window asks SDL for 24 depth bits and 8 alpha bits, but the driver decides what it gives,
  // hence the check on the real sizes.
  return answered && alpha >= 8 && depth >= 16;
}

#ifdef __EMSCRIPTEN__
// WebGL2 has no buffer textures: the records are rows of a 2D float texture (kRecordRowTexels
// wide), re-specified each frame; the buffer stays unused.
void MakeTexelBuffer(GLuint& buffer, GLuint& texture) {
  glGenBuffers(1, &buffer);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Float textures cannot be filtered in plain WebGL2, and the default minifying filter expects
  // mipmaps; without these two lines the texture would be incomplete and read as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Call it after the program's Use: glUniform1i writes to whichever program is current. Each pass
// binds its own records to unit 0 again.
void BindTexels(GLuint texture, GLint samplerLocation) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(samplerLocation, 0);
}

// Lays the records out as rows. If a row held 8 texels, 20 texels would make an 8 by 3 texture:
// two full rows in one upload, then the remaining 4 texels read from float 64 on. Fewer texels
// than one row give a single row of just that width.
template <class T>
void Stream(GLuint, GLuint texture, const std::vector<T>& records) {
  const auto texels = static_cast<GLsizei>(records.size() * sizeof(T) / sizeof(Vec4));
  // Nothing to draw, and a width of zero would make the division below undefined.
  if (texels == 0) return;
  const GLsizei width = std::min<GLsizei>(texels, shaders::kRecordRowTexels);
  const GLsizei fullRows = texels / width;
  const GLsizei rest = texels % width;
  const auto* floats = reinterpret_cast<const float*>(records.data());
  glBindTexture(GL_TEXTURE_2D, texture);
  // Only reserves storage. Passing the data here would read beyond the end of the vector whenever
  // the last row is partly filled.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, fullRows + (rest ? 1 : 0), 0, GL_RGBA, GL_FLOAT, nullptr);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, fullRows, GL_RGBA, GL_FLOAT, floats);
  if (rest) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, fullRows, rest, 1, GL_RGBA, GL_FLOAT, floats + 4 * width * fullRows);
}
#else
// A buffer of vec4 texels the shadow and particle passes read by index.
void MakeTexelBuffer(GLuint& buffer, GLuint& texture) {
  glGenBuffers(1, &buffer);
  glGenTextures(1, &texture);
  glBindBuffer(GL_TEXTURE_BUFFER, buffer);
  // Room for one texel, so that the texture has a store behind it before the first Stream.
  glBufferData(GL_TEXTURE_BUFFER, sizeof(Vec4), nullptr, GL_STREAM_DRAW);
  glBindTexture(GL_TEXTURE_BUFFER, texture);
  // The texture refers to the buffer object and not to its present contents, so later glBufferData
  // calls in Stream show through without attaching it again.
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, buffer);
  glBindTexture(GL_TEXTURE_BUFFER, 0);
}

void BindTexels(GLuint texture, GLint samplerLocation) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_BUFFER, texture);
  glUniform1i(samplerLocation, 0);
}

// Same signature as the WebGL version, so the passes call it without an ifdef. The texture is not
// needed here because it stays attached to the buffer.
template <class T>
void Stream(GLuint buffer, GLuint, const std::vector<T>& records) {
  glBindBuffer(GL_TEXTURE_BUFFER, buffer);
  glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(records.size() * sizeof(T)), records.data(), GL_STREAM_DRAW);
}
#endif
}  // namespace

// Defined here and not in the header because the unique_ptr members point to types that are only
// forward declared there.
Renderer::Renderer() = default;

// GL ignores the name 0, so this also works after an Init that stopped early. The programs, mesh
// cache and frame target are destroyed after this body and need the context as well.
Renderer::~Renderer() {
  glDeleteVertexArrays(1, &emptyVertexArray_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteTextures(1, &particleTexture_);
  glDeleteTextures(1, &instanceTexture_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &shadowBuffer_);
  glDeleteBuffers(1, &particleBuffer_);
}

// The constructor is private, so make_unique cannot reach it. When Init fails, dropping the
// pointer frees whatever was already made.
std::unique_ptr<Renderer> Renderer::Create(const RendererSettings& settings, std::string& error) {
  std::unique_ptr<Renderer> renderer(new Renderer());
  if (!renderer->Init(settings, error)) return nullptr;
  return renderer;
}

bool Renderer::Init(const RendererSettings& settings, std::string& error) {
  // Errors left by whoever used the context before are not ours.
  while (glGetError() != GL_NO_ERROR) {
  }
  settings_ = settings;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request for 16 samples on a driver that allows 8 becomes 8, and a negative request becomes
  // 0.
  settings_.samples = std::clamp(settings_.samples, 0, static_cast<int>(maxSamples));
  // No program yet: a first frame under an opaque overlay needs none, BuildScenePrograms makes them.
  meshes_ = std::make_unique<GpuMeshCache>();
  // Decided once for the renderer's life. Multisampling goes through the separate target, so the
  // window is only queried when it is off.
  drawsToWindow_ = settings_.samples == 0 && WindowHasDepthAndAlpha();
  // The core profile refuses to draw without a vertex array bound, even when the vertex shader
  // takes no attributes.
  glGenVertexArrays(1, &emptyVertexArray_);
  MakeTexelBuffer(instanceBuffer_, instanceTexture_);
  MakeTexelBuffer(shadowBuffer_, shadowTexture_);
  MakeTexelBuffer(particleBuffer_, particleTexture_);
  // GL holds an error until it is read, so one check covers all the objects made above.
  if (glGetError() != GL_NO_ERROR) {
    error = "the GL driver refused the renderer's buffers";
    return false;
  }
  return true;
}

// Each program is built only if the one before it succeeded, so error holds the first failure.
// particle_ comes last and therefore stands for the whole set: if it exists, so do the other four.
// The resets after a failure keep it all or nothing.
bool Renderer::BuildScenePrograms(std::string& error) {
  if (particle_) return true;
  using namespace shaders;
  sky_ = ShaderProgram::Build("sky", kSkyVertex, kSkyFragment, error);
  if (sky_) lit_ = ShaderProgram::Build("lit", kLitVertex, kLitFragment, error);
  if (lit_) shadow_ = ShaderProgram::Build("shadow", kShadowVertex, kShadowFragment, error);
  if (shadow_) shadowApply_ = ShaderProgram::Build("shadow apply", kShadowVertex, kShadowApplyFragment, error);
  if (shadowApply_) particle_ = ShaderProgram::Build("particle", kParticleVertex, kParticleFragment, error);
  if (particle_) return true;
  sky_.reset();
  lit_.reset();
  shadow_.reset();
  shadowApply_.reset();
  return false;
}

// A failed build is tried again on the next Draw, but the message is logged only once.
bool Renderer::HasScenePrograms() {
  if (particle_) return true;
  std::string error;
  if (BuildScenePrograms(error)) return true;
  if (!programFailureReported_) LogError("the scene cannot be drawn: " + error);
  programFailureReported_ = true;
  return false;
}

// ---- Frame ----------------------------------------------------------------------------------

void Renderer::Render(World& world, glm::ivec2 drawableSize) {
  // Done before the early return, so the service has this frame's size even when there is no
  // scene.
  if (auto* screen = world.Find<Screen>()) screen->SetSize(Vec2(drawableSize));
  const RenderScene* scene = world.Find<RenderScene>();
  Camera* camera = Camera::Main(world);
  if (!scene || !camera) {
    // A camera without a scene still supplies its own clear colour; with no camera the default of
    // DrawView is used.
    DrawEmpty(camera ? camera->clearColor : DrawView{}.clearColor, drawableSize);
    return;
  }
  list_.Build(*scene, *camera, Vec2(drawableSize));
  Draw(list_, drawableSize);
}

// False means there is no target to draw into: the caller must then skip both its drawing and
// EndFrame.
bool Renderer::BeginFrame(glm::ivec2 size) {
  stats_ = {};
  // A window of 0 by 0 is treated as 1 by 1, so the viewport and the frame target never get an
  // empty size. ReadPixels uses the same value later.
  lastSize_ = glm::max(size, glm::ivec2(1));
  if (drawsToWindow_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  } else if (!BindFrameTarget()) {
    return false;
  }
  glViewport(0, 0, lastSize_.x, lastSize_.y);
  glDisable(GL_BLEND);
  // The scissor and the write masks also limit glClear, so they have to be reset before the caller
  // clears.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  return true;
}

void Renderer::EndFrame() {
  if (!drawsToWindow_) frame_->PresentToWindow();
}

// Tries the wanted sample count first, then none. With 4 samples refused but 0 accepted, the
// setting drops to 0 for good, so the warning appears once and later frames ask for 0 directly.
bool Renderer::BindFrameTarget() {
  if (!frame_) frame_ = std::make_unique<FrameTarget>();
  if (!frame_->Bind(lastSize_, settings_.samples)) {
    // When no samples were asked for, the second attempt would repeat the first, so it is skipped.
    if (settings_.samples == 0 || !frame_->Bind(lastSize_, 0)) {
      if (!frameFailureReported_) {
        LogError("the GL driver cannot make a " + std::to_string(lastSize_.x) + "x" + std::to_string(lastSize_.y) +
                 " frame; nothing is drawn");
      }
      frameFailureReported_ = true;
      return false;
    }
    LogWarning("multisampling is not available at this size; drawing without it");
    settings_.samples = 0;
  }
  return true;
}

void Renderer::DrawEmpty(const Color& sky, glm::ivec2 drawableSize) {
  if (!BeginFrame(drawableSize)) return;
  glClearColor(sky.r, sky.g, sky.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EndFrame();
}

void Renderer::Draw(const DrawList& list, glm::ivec2 drawableSize) {
  if (!BeginFrame(drawableSize)) return;
  // An alpha of 1 means full light: DrawShadows lowers it from there. The black shows only if the
  // scene programs are missing.
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Even an empty scene has its sky.
  if (!HasScenePrograms()) {
    EndFrame();
    return;
  }
  // Must come before both DrawGroups calls, which read the same records and offsets.
  UploadInstances(list);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  DrawGroups(list, false);
  // A software rasteriser starts on the solid geometry while the rest is still being sent.
  glFlush();
  // After the solid geometry, so that only uncovered pixels are shaded, and before anything that
  // blends with what lies behind it.
  DrawSky(list);
  DrawShadows(list);
  // Transparent groups write no depth, so they come after the shadows and are blended over the
  // already darkened surfaces.
  DrawGroups(list, true);
  DrawParticles(list);
  EndFrame();
  // Leave plain state for whatever draws next (the overlay).
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // drawCalls is counted by the passes themselves; these three come straight from the list.
  stats_.instances = list.instanceCount();
  stats_.shadows = list.shadows().size();
  stats_.particles = list.particles().size();
}

// ---- Passes ---------------------------------------------------------------------------------

void Renderer::DrawSky(const DrawList& list) {
  const DrawView& view = list.view();
  // The depth buffer was cleared to 1.0, and GL_LESS would reject a fragment lying exactly at that
  // depth.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  sky_->Use();
  ShaderProgram::Set(sky_->Uniform("uInverseViewProjection"), glm::inverse(view.viewProjection));
  ShaderProgram::Set(sky_->Uniform("uCameraPosition"), view.position);
  ShaderProgram::Set(sky_->Uniform("uZenith"), Vec3(view.clearColor));
  ShaderProgram::Set(sky_->Uniform("uHorizon"), HorizonOf(view.clearColor));
  glBindVertexArray(emptyVertexArray_);
  // One triangle with no vertex data: the empty vertex array leaves the shader only the vertex
  // index to work from.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

// All groups' instances go into one record buffer, re-specified each frame so the driver never waits.
void Renderer::UploadInstances(const DrawList& list) {
  // Groups of 3, 5 and 2 instances get first indices 0, 3 and 8 in a run of 10 records. Entry i
  // belongs to list.groups()[i], so transparent groups are included as well and DrawGroups can
  // index by the same i.
  groupFirstInstance_.clear();
  instanceRecords_.clear();
  for (const DrawGroup* group : list.groups()) {
    groupFirstInstance_.push_back(static_cast<GLint>(instanceRecords_.size()));
    instanceRecords_.insert(instanceRecords_.end(), group->instances.begin(), group->instances.end());
  }
  Stream(instanceBuffer_, instanceTexture_, instanceRecords_);
}

// Runs twice a frame over the same groups and skips those of the other kind, so the list order is
// kept within each kind.
void Renderer::DrawGroups(const DrawList& list, bool transparent) {
  if (list.groups().empty()) return;
  const DrawView& view = list.view();
  const DrawLight& light = list.light();
  lit_->Use();
  ShaderProgram::Set(lit_->Uniform("uViewProjection"), view.viewProjection);
  ShaderProgram::Set(lit_->Uniform("uLightDirection"), light.direction);
  ShaderProgram::Set(lit_->Uniform("uLightColor"), light.color);
  ShaderProgram::Set(lit_->Uniform("uAmbient"), light.ambient);
  ShaderProgram::Set(lit_->Uniform("uCameraPosition"), view.position);
  ShaderProgram::Set(lit_->Uniform("uFogColor"), HorizonOf(view.clearColor));
  ShaderProgram::Set(lit_->Uniform("uFogRange"), Vec2(view.farClip * kFogStart, view.farClip));
  ShaderProgram::Set(lit_->Uniform("uOpaque"), transparent ? 0.0f : 1.0f);
  BindTexels(instanceTexture_, lit_->Uniform("uInstances"));
  // Looked up once here because the name lookup would otherwise be repeated for each draw in the
  // loop.
  const GLint firstInstance = lit_->Uniform("uFirstInstance");
  const GLint verticesPerCopy = lit_->Uniform("uVerticesPerCopy");
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // The separate alpha factors keep an opaque frame opaque: a source alpha of 0.25 over 1 gives
    // 0.25 + 1 * 0.75 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A transparent surface must not hide another one behind it that is drawn later.
    glDepthMask(GL_FALSE);
  }
  for (std::size_t i = 0; i < list.groups().size(); ++i) {
    const DrawGroup& group = *list.groups()[i];
    if (group.transparent != transparent) continue;
    const GpuMeshCache::Bound bound = meshes_->Bind(*group.mesh, group.instances.size());
    glUniform1i(verticesPerCopy, std::max(bound.verticesPerCopy, 1));
    // Splits a group that exceeds what one draw can hold. With 250 instances and 100 copies per
    // draw, first is 0, 100 and 200, and the last draw takes 50; for a group starting at record 8
    // the shader gets 8, 108 and 208. Bind has to report at least one copy, or the loop would not
    // advance.
    for (std::size_t first = 0; first < group.instances.size(); first += bound.copies) {
      const std::size_t copies = std::min(bound.copies, group.instances.size() - first);
      glUniform1i(firstInstance, groupFirstInstance_[i] + static_cast<GLint>(first));
      // Not an instanced draw: the index buffer holds the mesh repeated, so 36 indices and 100
      // copies make one call of 3600 indices.
      glDrawElements(GL_TRIANGLES, bound.indicesPerCopy * static_cast<GLsizei>(copies), GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
    }
  }
  if (transparent) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

// Discs gather the light they leave in the alpha channel (the darkest wins), then the discs again
// darken the frame by it: overlapping casters never stack into a black patch, and only pixels
// near a shadow are touched.
void Renderer::DrawShadows(const DrawList& list) {
  if (list.shadows().empty()) return;
  shadowTexels_.clear();
  for (const ShadowBlob& blob : list.shadows()) {
    // Two texels per blob, in the order the shaders read them: centre with strength, then the
    // radii padded to a full texel.
    shadowTexels_.emplace_back(blob.center, blob.strength);
    shadowTexels_.emplace_back(blob.radii, 0.0f, 0.0f);
  }
  Stream(shadowBuffer_, shadowTexture_, shadowTexels_);
  // Two triangles per disc, so 3 blobs make 18 vertices.
  const auto corners = static_cast<GLsizei>(list.shadows().size() * 6);
  shadow_->Use();
  ShaderProgram::Set(shadow_->Uniform("uViewProjection"), list.view().viewProjection);
  BindTexels(shadowTexture_, shadow_->Uniform("uDiscs"));
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the discs towards the camera, so they are not lost to the surface they
  // lie on.
  glPolygonOffset(-1.0f, -2.0f);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glEnable(GL_BLEND);
  // Keeps the smaller of the new and the stored alpha and ignores the blend factors. Discs leaving
  // 0.6 and 0.7 of the light give 0.6 where they overlap, not 0.42.
  glBlendEquation(GL_MIN);
  glBlendFunc(GL_ONE, GL_ONE);
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, corners);
  glDisable(GL_POLYGON_OFFSET_FILL);

  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The first pass already settled visibility: where a disc was hidden, alpha is still 1 and the
  // blend below leaves the colour as it was.
  glDisable(GL_DEPTH_TEST);
  glBlendEquation(GL_FUNC_ADD);
  // A stored alpha of 0.6 mixes 0.4 of the shadow colour with 0.6 of the frame. Alpha itself is
  // replaced by the fragment's, so where that is 1 a second disc over the same pixel changes
  // nothing.
  glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_ONE, GL_ZERO);
  shadowApply_->Use();
  ShaderProgram::Set(shadowApply_->Uniform("uViewProjection"), list.view().viewProjection);
  ShaderProgram::Set(shadowApply_->Uniform("uShadowColor"), kShadowColor);
  BindTexels(shadowTexture_, shadowApply_->Uniform("uDiscs"));
  glDrawArrays(GL_TRIANGLES, 0, corners);
  stats_.drawCalls += 2;

  // The transparent groups drawn next rely on depth testing and culling being on.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void Renderer::DrawParticles(const DrawList& list) {
  if (list.particles().empty()) return;
  Stream(particleBuffer_, particleTexture_, list.particles());
  particle_->Use();
  ShaderProgram::Set(particle_->Uniform("uViewProjection"), list.view().viewProjection);
  // The camera's right and up axes let the shader spread each particle into a quad that faces the
  // viewer.
  ShaderProgram::Set(particle_->Uniform("uCameraRight"), list.view().right);
  ShaderProgram::Set(particle_->Uniform("uCameraUp"), list.view().up);
  BindTexels(particleTexture_, particle_->Uniform("uParticles"));
  // Not turned back on below: this is the last pass, and Draw switches culling off afterwards.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.particles().size() * 6));
  ++stats_.drawCalls;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// ---- Reading back ---------------------------------------------------------------------------

RgbaImage Renderer::ReadPixels() const {
  RgbaImage image;
  // lastSize_ is zero until the first BeginFrame, and the caller then gets an empty image.
  if (lastSize_.x <= 0 || lastSize_.y <= 0) return image;
  image.width = lastSize_.x;
  image.height = lastSize_.y;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  // Both drawing paths end in the window's back buffer, so that is read, not the separate frame
  // target.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // The image is made opaque whatever alpha the back buffer holds.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path, std::string& error) const {
  const RgbaImage image = ReadPixels();
  if (image.IsEmpty()) {
    error = "nothing has been drawn yet";
    return false;
  }
  const std::filesystem::path folder = path.parent_path();
  std::error_code ignored;
  // A bare file name has an empty parent and means the current folder. Checking first gives a
  // clearer message than the PNG writer could.
  if (!folder.empty() && !std::filesystem::is_directory(folder, ignored)) {
    error = "cannot write " + path.string() + ": folder " + folder.string() + " does not exist";
    return false;
  }
  // PNG rows run top to bottom.
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> flipped(image.pixels.size());
  for (int y = 0; y < image.height; ++y) {
    // ReadPixels returns rows bottom-up. With 3 rows, row 0 is copied to 2, row 1 stays, and row 2
    // goes to 0.
    std::memcpy(flipped.data() + (image.height - 1 - y) * stride, image.pixels.data() + y * stride, stride);
  }
  // Cleared so that an old error is not reported as the reason for this failure.
  errno = 0;
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, flipped.data(), static_cast<int>(stride))) {
    error = "cannot write " + path.string() + ": " + (errno ? std::strerror(errno) : "the PNG writer failed");
    return false;
  }
  return true;
}

}  // namespace engine
