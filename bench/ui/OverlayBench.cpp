// The overlay's cost per frame in a shipped level, with the shop window and three announcements
// open: its components' hooks (CPU), its drawing (building and submitting ImGui's lists), and
// its share of a whole frame under Xvfb. Figures only; nothing here fails on a time.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <chrono>
#include <vector>

#include "GameServices.hpp"
#include "VirtualDisplay.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/gl/Renderer.hpp"
#include "engine/render/gl/Window.hpp"
#include "engine/ui/draw/OverlayRenderer.hpp"
#include "game/foundation/Profile.hpp"
#include "game/player/Player.hpp"
#include "game/ui/UIAnnouncements.hpp"
#include "game/ui/UIShop.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Level 1 in a window, the avatar in the shop spot with money for the offer.
struct Session {
  Session() {
    if (!engine::test::VirtualDisplay::Ensure().available()) return;
    juiceyard::RegisterAllTypes();
    game::Profile::ForgetInstance();
    folder = std::filesystem::temp_directory_path() / ("juiceyard-ui-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    window = engine::Window::Create({1280, 720, false, "overlay bench", false}, error);
    if (!window) return;
    renderer = engine::Renderer::Create({0}, error);
    overlay = engine::OverlayRenderer::Create(window->sdlWindow(), window->glContext(), engine::OverlayRenderer::kDefaultFontFolder, error);
    if (!renderer || !overlay) return;
    services = std::make_unique<juiceyard::GameServices>(JY_ASSETS_DIR, folder);
    services->SetScreenSize(engine::Vec2(window->size()));
    services->scenes.SetFinishLoadsNextFrame(true);
    services->scenes.Load("Intro");
    for (int i = 0; i < 5; ++i) services->world.Advance(1.0f / 60.0f);
    game::Profile::instance().dollars = 120;
    if (game::UIShop::singleton) game::UIShop::singleton->Open();
    ready = game::UIShop::singleton && game::UIAnnouncements::singleton;
    if (!ready) return;
    // The driver builds its programs on the first draws: those are launch costs, not per-frame ones.
    KeepThreeMessages();
    for (int warm = 0; warm < 3; ++warm) DrawOverlay();
    glFinish();
  }
  ~Session() {
    services.reset();
    overlay.reset();
    renderer.reset();
    window.reset();
    std::filesystem::remove_all(folder);
  }
  // Messages end themselves after a second: keep three on the screen.
  void KeepThreeMessages() {
    game::UIAnnouncements& announcements = *game::UIAnnouncements::singleton;
    while (announcements.content->object().children().size() < 3) announcements.Show("Orange order paid!", {0.55f, 0.9f, 0.3f, 1});
  }
  // The per-frame hooks of everything on the overlay (and the order board beside the truck).
  std::vector<engine::Component*> OverlayComponents() {
    std::vector<engine::Component*> found;
    for (const char* root : {"Overlay", "Props/Order Board"}) {
      if (engine::Object* object = services->world.Find(root)) {
        for (engine::Component* component : object->GetComponentsInChildren<engine::Component>()) found.push_back(component);
      }
    }
    return found;
  }
  void DrawOverlay() {
    engine::Camera* camera = engine::Camera::Main(services->world);
    overlay->Draw(services->world, engine::Vec2(window->size()), [camera](engine::Vec3 point) {
      return camera ? camera->WorldToScreenPoint(point) : engine::Vec3(0.0f, 0.0f, -1.0f);
    });
  }

  std::filesystem::path folder;
  std::string error;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::OverlayRenderer> overlay;
  std::unique_ptr<juiceyard::GameServices> services;
  bool ready = false;
};

Session& Shared() {
  static Session session;
  return session;
}

bool Skip(benchmark::State& state) {
  Session& session = Shared();
  if (session.ready) return false;
  state.SkipWithError(("no window or level: " + session.error).c_str());
  return true;
}

// onFrame and onLateFrame of every component under the overlay, as the world calls them.
void BM_OverlayHooks(benchmark::State& state) {
  if (Skip(state)) return;
  Session& session = Shared();
  session.KeepThreeMessages();
  const std::vector<engine::Component*> components = session.OverlayComponents();
  for (auto _ : state) {
    for (engine::Component* component : components) component->onFrame();
    for (engine::Component* component : components) component->onLateFrame();
  }
  state.counters["components"] = static_cast<double>(components.size());
}
BENCHMARK(BM_OverlayHooks)->Unit(benchmark::kMicrosecond);

// Building and submitting the overlay's draw lists (canvases, world labels).
void BM_OverlayDraw(benchmark::State& state) {
  if (Skip(state)) return;
  Session& session = Shared();
  session.KeepThreeMessages();
  for (auto _ : state) session.DrawOverlay();
  glFinish();
  state.counters["commands"] = session.overlay->lastFrame().commands;
  state.counters["draw_calls"] = session.overlay->lastFrame().drawCalls;
}
BENCHMARK(BM_OverlayDraw)->Unit(benchmark::kMicrosecond);

// Whole frames: the world's step, the 3D pass, the overlay, finished on the GPU. Counters give
// the overlay's part (its hooks timed once more outside the step, and its drawing).
void BM_FrameWithOverlayShare(benchmark::State& state) {
  if (Skip(state)) return;
  Session& session = Shared();
  double frameMs = 0.0, overlayMs = 0.0;
  for (auto _ : state) {
    session.KeepThreeMessages();
    const auto start = Clock::now();
    session.services->world.Advance(1.0f / 60.0f);
    session.renderer->Render(session.services->world, session.window->size());
    const auto drawStart = Clock::now();
    session.DrawOverlay();
    const auto drawEnd = Clock::now();
    glFinish();
    const auto end = Clock::now();
    session.window->Swap();
    state.PauseTiming();
    // Gathered afresh: messages end themselves during the step.
    const std::vector<engine::Component*> components = session.OverlayComponents();
    const auto hooksStart = Clock::now();
    for (engine::Component* component : components) component->onLateFrame();
    const double hooksMs = Milliseconds(Clock::now() - hooksStart);
    state.ResumeTiming();
    frameMs += Milliseconds(end - start);
    overlayMs += Milliseconds(drawEnd - drawStart) + hooksMs;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frameMs / frames;
  state.counters["overlay_ms"] = overlayMs / frames;
  state.counters["overlay_share_pct"] = frameMs > 0.0 ? 100.0 * overlayMs / frameMs : 0.0;
}
// The driver draws on its own threads: two seconds of the wall clock, not of this thread's CPU.
BENCHMARK(BM_FrameWithOverlayShare)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
