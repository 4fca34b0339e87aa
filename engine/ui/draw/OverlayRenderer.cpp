/*
 * Owns the ImGui context and runs the overlay's frame from SDL event to GL draw. Create builds
 * everything or returns null with an error, putting the former ImGui context back if it had
 * already made its own. ProcessEvent feeds ImGui and the UiSystem between frames and returns true
 * for events the overlay keeps. Draw opens an ImGui frame, paints labels, canvases and the
 * inspector in that order, then hands the result to the GL pass. Each of these makes the overlay's
 * own context current first.
 */
#include "engine/ui/draw/OverlayRenderer.hpp"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/WorldLabel.hpp"
#include "engine/ui/draw/DeveloperInspector.hpp"
#include "engine/ui/draw/FontAtlasTexture.hpp"
#include "engine/ui/draw/OutlinePass.hpp"
#include "engine/ui/draw/OverlayGlPass.hpp"
#include "engine/ui/draw/OverlayFonts.hpp"
#include "engine/ui/draw/OverlayPainter.hpp"
#include "engine/ui/draw/SpriteTextures.hpp"

namespace engine {

struct OverlayRenderer::State {
  explicit State(std::unique_ptr<OverlayFonts> bakedFonts) : fonts(std::move(bakedFonts)) {}

  // The context shares the fonts' atlas, so it goes (in the destructor's body) before them.
  std::unique_ptr<OverlayFonts> fonts;
  ImGuiContext* context = nullptr;
  bool platformReady = false;
  std::unique_ptr<OverlayGlPass> pass;
  std::unique_ptr<FontAtlasTexture> fontTexture = std::make_unique<FontAtlasTexture>();
  std::unique_ptr<SpriteTextures> textures = std::make_unique<SpriteTextures>();
  std::unique_ptr<OutlinePass> outline = std::make_unique<OutlinePass>();
  // Built from the members above by reference, so it has to be declared after fonts, textures and
  // outline.
  OverlayPainter painter{*fonts, *textures, outline.get()};
  DeveloperInspector inspector;

  // Members would be destroyed only after this body, too late for those that must go before the
  // ImGui context, so they are reset by hand. The painter still refers to them and must not be
  // used from here on. platformReady keeps the SDL backend from being shut down when it never
  // started.
  ~State() {
    if (!context) return;
    ImGui::SetCurrentContext(context);
    textures.reset();
    outline.reset();
    pass.reset();
    fontTexture.reset();
    if (platformReady) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context);
  }
};

namespace {

// Without a UiSystem the overlay still draws what the scene holds.
void CollectFromScene(World& world, std::vector<Canvas*>& canvases, std::vector<WorldLabel*>& labels) {
  for (Object* root : world.roots()) {
    for (Canvas* canvas : root->GetComponentsInChildren<Canvas>()) {
      if (canvas->IsRootCanvas()) canvases.push_back(canvas);
    }
    for (WorldLabel* label : root->GetComponentsInChildren<WorldLabel>()) labels.push_back(label);
  }
  // Lower sortOrder is painted first and ends up underneath; equal values keep scene order. Labels
  // are left unsorted because PaintLabels orders them by depth.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

bool IsKeyboardEvent(Uint32 type) { return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT; }

void ForwardTyping(const SDL_Event& event, UiSystem& ui) {
  if (event.type == SDL_TEXTINPUT) {
    ui.TypeText(event.text.text);
  } else if (event.type == SDL_KEYDOWN) {
    // Backspace and Enter bring no text input event, so they are taken from the key itself.
    // Repeats are let through, so holding Backspace goes on erasing.
    const SDL_Keycode key = event.key.keysym.sym;
    if (key == SDLK_BACKSPACE) ui.EraseCharacter();
    else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) ui.SubmitText();
  }
}

}  // namespace

OverlayRenderer::OverlayRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defaulted here because deleting the state needs its full type, which only this file defines.
OverlayRenderer::~OverlayRenderer() = default;

std::unique_ptr<OverlayRenderer> OverlayRenderer::Create(void* sdlWindow, void* glContext, const std::filesystem::path& fontPath,
                                                         std::string& error) {
  if (!sdlWindow || !glContext) {
    error = "the overlay needs an SDL window and its GL context";
    return nullptr;
  }
  return Create(sdlWindow, glContext, OverlayFonts::Start(fontPath), error);
}

std::unique_ptr<OverlayRenderer> OverlayRenderer::Create(void* sdlWindow, void* glContext, std::unique_ptr<OverlayFonts> fonts,
                                                         std::string& error) {
  if (!sdlWindow || !glContext || !fonts) {
    error = "the overlay needs an SDL window, its GL context and its fonts";
    return nullptr;
  }
  IMGUI_CHECKVERSION();
  // Taken before fonts is moved from; the move passes on the pointer only, so the reference stays
  // valid.
  ImFontAtlas& atlas = fonts->Finish();
  auto state = std::make_unique<State>(std::move(fonts));
  ImGuiContext* previous = ImGui::GetCurrentContext();
  state->context = ImGui::CreateContext(&atlas);
  ImGui::SetCurrentContext(state->context);
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  state->platformReady = ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(sdlWindow), glContext);
  if (state->platformReady) state->pass = OverlayGlPass::Create(error);
  if (!state->pass) {
    if (!state->platformReady) error = "ImGui cannot use this SDL window";
    // The order matters: destroying the state makes its own context current, so the previous one
    // can be restored only afterwards. The error from the GL pass is left as it was set.
    state.reset();
    ImGui::SetCurrentContext(previous);
    return nullptr;
  }
  io.BackendRendererName = "juiceyard overlay";
  // Lets ImGui give commands a vertex offset, so a list with 16-bit indices can exceed 65,536
  // vertices; the pass has to apply those offsets.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  // Uploaded now rather than on the first frame, and the font files let go once it is.
  if (!state->fontTexture->Upload()) {
    error = "the GL driver refused the overlay's font texture";
    state.reset();
    ImGui::SetCurrentContext(previous);
    return nullptr;
  }
  state->pass->SetAtlas(atlas.TexID);
  state->fonts->ReleaseFiles();
#ifdef __GLIBC__
  // The bake's scratch and the atlas's pixels were the start-up's largest blocks: hand their
  // pages back rather than keep them for the rest of the run.
  malloc_trim(0);
#endif
  return std::unique_ptr<OverlayRenderer>(new OverlayRenderer(std::move(state)));
}

bool OverlayRenderer::ProcessEvent(const void* sdlEvent, UiSystem* ui) {
  if (!sdlEvent) return false;
  ImGui::SetCurrentContext(state_->context);
  const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
  ImGui_ImplSDL2_ProcessEvent(&event);
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0) {
    state_->inspector.Toggle();
    return true;
  }
  const ImGuiIO& io = ImGui::GetIO();
  if (IsKeyboardEvent(event.type)) {
    if (io.WantCaptureKeyboard) return true;
    // Typing returns false even after it was forwarded, so the caller still sees keys that ImGui
    // did not claim.
    if (ui) ForwardTyping(event, *ui);
    return false;
  }
  return io.WantCaptureMouse && state_->inspector.visible();
}

void OverlayRenderer::Draw(World& world, Vec2 screenSize, const ScreenProjection& projection) {
  ImGui::SetCurrentContext(state_->context);
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const ImGuiIO& io = ImGui::GetIO();
  UiSystem* ui = world.Find<UiSystem>();
  // Read after NewFrame, which is where ImGui decides whether it wants the mouse.
  if (ui) ui->SetImmediateModeActive(state_->inspector.visible() && io.WantCaptureMouse);

  std::vector<Canvas*> canvases;
  std::vector<WorldLabel*> labels;
  if (ui) {
    canvases = ui->Canvases();
    labels = ui->Labels();
  } else {
    CollectFromScene(world, canvases, labels);
  }
  OverlayPainter& painter = state_->painter;
  state_->outline->NewFrame();
  // The background list lies behind all ImGui windows, so the inspector stays on top of the game's
  // interface.
  painter.Begin(*ImGui::GetBackgroundDrawList(), screenSize,
                Vec2(io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y), ui);
  painter.PaintLabels(labels, projection, ui ? ui->LabelShieldRects() : std::vector<UiRect>{});
  for (const Canvas* canvas : canvases) painter.PaintCanvas(*canvas);
  state_->inspector.Draw(world);

  ImGui::Render();
  state_->pass->Render(*ImGui::GetDrawData());
  // Draw commands refer to sprite textures by id until Render has run, so unused ones are released
  // only now.
  state_->textures->ReleaseUnused();
}

void OverlayRenderer::SetInspectorVisible(bool visible) { state_->inspector.SetVisible(visible); }

bool OverlayRenderer::inspectorVisible() const { return state_->inspector.visible(); }

bool OverlayRenderer::usesBuiltInFont() const { return state_->fonts->usesBuiltInFont(); }

const OverlayFrameStats& OverlayRenderer::lastFrame() const { return state_->pass->lastFrame(); }

}  // namespace engine
