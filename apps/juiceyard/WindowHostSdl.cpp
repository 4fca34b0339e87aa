// The windowed run: SDL events into the input layer and the overlay, the world stepped by the
// real elapsed time, then the 3D pass and the overlay. It also provides screenshots of the frame.
#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "GameServices.hpp"
#include "WindowHost.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/SdlInputSource.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FrameCapture.hpp"
#include "engine/render/gl/Renderer.hpp"
#include "engine/render/gl/Window.hpp"
#include "engine/ui/ScreenCover.hpp"
#include "engine/ui/draw/OverlayFonts.hpp"
#include "engine/ui/draw/OverlayRenderer.hpp"

namespace juiceyard {

namespace {

// A long stall (a breakpoint, a dragged window) must not turn into a burst of physics steps.
constexpr float kLongestFrame = 0.1f;

class SdlWindowHost : public WindowHost, public engine::FrameCapture {
 public:
  SdlWindowHost(std::unique_ptr<engine::Window> window, std::unique_ptr<engine::Renderer> renderer,
                std::unique_ptr<engine::OverlayRenderer> overlay, bool fixedStep)
      : window_(std::move(window)), renderer_(std::move(renderer)), overlay_(std::move(overlay)), fixedStep_(fixedStep) {}

  ~SdlWindowHost() override {
    // GL objects go while the context still exists.
    overlay_.reset();
    renderer_.reset();
  }

  void Attach(GameServices& services) override {
    input_ = std::make_unique<engine::SdlInputSource>(services.input, static_cast<SDL_Window*>(window_->sdlWindow()));
    services.world.Provide<engine::FrameCapture>(*this);
    UpdateScreenSize(services);
    last_ = std::chrono::steady_clock::now();
  }

  void Detach(GameServices& services) override {
    // The controllers' subsystem stops with the input source: not while SDL starts the sound's.
    services.audio.FinishStartingDevice();
    input_.reset();
    if (services.world.Find<engine::FrameCapture>() == this) services.world.Withdraw<engine::FrameCapture>();
  }

  bool RunFrame(GameServices& services) override {
    if (!PumpEvents(services)) return false;
    const auto now = std::chrono::steady_clock::now();
    const auto sinceLastFrame = now - last_;
    const float elapsed =
        fixedStep_ ? kFixedFrameStep : std::min(std::chrono::duration<float>(sinceLastFrame).count(), kLongestFrame);
    last_ = now;
    if (window_->isMinimised()) {
      SDL_Delay(50);  // paused: no game time passes while nobody can see it
      return true;
    }
    UpdateScreenSize(services);
    const auto stepStart = std::chrono::steady_clock::now();
    services.world.Advance(elapsed);
    const auto drawStart = std::chrono::steady_clock::now();
    Draw(services);
    const auto drawEnd = std::chrono::steady_clock::now();
    WritePendingCaptures();
    window_->Swap();
    ++framesShown_;
    if (framesShown_ == 1) AfterFirstFrame(services);
    frameMs_.push_back(std::chrono::duration<double, std::milli>(sinceLastFrame).count());
    stepMs_.push_back(std::chrono::duration<double, std::milli>(drawStart - stepStart).count());
    drawMs_.push_back(std::chrono::duration<double, std::milli>(drawEnd - drawStart).count());
    return true;
  }

  void ReportFrameTimes() override {
    if (frameMs_.size() < 3) return;
    // The first frames carry start-up work (uploads, the font atlas); leave them out.
    auto median = [](std::vector<double> values) {
      values.erase(values.begin(), values.begin() + std::min<std::size_t>(2, values.size()));
      std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
      return values[values.size() / 2];
    };
    const double frame = median(frameMs_);
    std::printf(
        "juiceyard: %zu frames: median frame %.2f ms (%.0f fps), game step %.3f ms, drawing %.3f ms (overlay %.3f ms)\n",
        frameMs_.size(), frame, frame > 0 ? 1000.0 / frame : 0.0, median(stepMs_), median(drawMs_), median(overlayMs_));
  }

  void ReportFirstFrame(std::chrono::steady_clock::time_point launch) override {
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launch).count();
    std::printf("juiceyard: first frame drawn %.0f ms after launch (%s)\n", ms, window_->glDescription().c_str());
  }

  void SaveScreenshot(const std::filesystem::path& file) override {
    std::string error;
    if (!renderer_->SaveScreenshot(file, error)) engine::LogWarning("screenshot not written: " + error);
  }

  // FrameCapture
  void RequestCapture(std::filesystem::path file) override { captures_.push_back(std::move(file)); }

 private:
  // What the first frame did not need comes once it is on screen: the scene's programs, the
  // controllers and the sound device (on a worker; the controllers' start comes first, as SDL's
  // subsystem starts are not safe across threads).
  void AfterFirstFrame(GameServices& services) {
    std::string error;
    if (!renderer_->BuildScenePrograms(error)) engine::LogError("the scene cannot be drawn: " + error);
    input_->OpenControllers();
    services.audio.StartDevice();
  }

  bool PumpEvents(GameServices& services) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) return false;
      if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.scancode == SDL_SCANCODE_F11) {
        window_->ToggleFullscreen();
      }
      const bool keptByOverlay = overlay_->ProcessEvent(&event, &services.ui);
      if (!keptByOverlay) input_->Translate(event);
    }
    return true;
  }

  void UpdateScreenSize(GameServices& services) {
    const glm::ivec2 size = window_->size();
    services.SetScreenSize(engine::Vec2(size), window_->pixelRatio());
  }

  void Draw(GameServices& services) {
    const glm::ivec2 size = window_->size();
    // A first picture that the overlay hides whole (the title screen) waits for none of the
    // scene's programs; the frames after it draw the scene and build them.
    if (framesShown_ == 0 && engine::OverlayHidesScreen(services.ui.Canvases(), engine::Vec2(size))) {
      renderer_->DrawEmpty(engine::Color(0.0f, 0.0f, 0.0f, 1.0f), size);
    } else {
      renderer_->Render(services.world, size);
    }
    const auto overlayStart = std::chrono::steady_clock::now();
    engine::Camera* camera = engine::Camera::Main(services.world);
    overlay_->Draw(services.world, engine::Vec2(size), [camera](engine::Vec3 point) {
      return camera ? camera->WorldToScreenPoint(point) : engine::Vec3(0.0f, 0.0f, -1.0f);
    });
    overlayMs_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - overlayStart).count());
  }

  // Written after the frame is complete and before it is shown, so the file holds what the
  // player sees.
  void WritePendingCaptures() {
    for (const auto& file : captures_) {
      std::string error;
      if (renderer_->SaveScreenshot(file, error)) {
        std::printf("juiceyard: screenshot written to %s\n", file.string().c_str());
      } else {
        engine::LogWarning("screenshot not written: " + error);
      }
    }
    captures_.clear();
  }

  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<engine::OverlayRenderer> overlay_;
  std::unique_ptr<engine::SdlInputSource> input_;
  const bool fixedStep_;
  std::vector<std::filesystem::path> captures_;
  std::chrono::steady_clock::time_point last_;
  int framesShown_ = 0;
  std::vector<double> frameMs_, stepMs_, drawMs_, overlayMs_;
};

}  // namespace

WindowAttachment::WindowAttachment(WindowHost* host, GameServices& services) : host_(host), services_(services) {
  if (host_) host_->Attach(services_);
}

WindowAttachment::~WindowAttachment() {
  if (host_) host_->Detach(services_);
}

std::unique_ptr<WindowHost> WindowHost::Create(const Options& options, std::string& why) {
  engine::WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.fullscreen = options.fullscreen;
  // The overlay's fonts bake on a worker while the window and the renderer come up.
  auto fonts = engine::OverlayFonts::Start(engine::OverlayRenderer::kDefaultFontFolder);
  auto window = engine::Window::Create(settings, why);
  if (!window) return nullptr;
  auto renderer = engine::Renderer::Create(engine::RendererSettings{}, why);
  if (!renderer) return nullptr;
  auto overlay = engine::OverlayRenderer::Create(window->sdlWindow(), window->glContext(), std::move(fonts), why);
  if (!overlay) return nullptr;
  return std::make_unique<SdlWindowHost>(std::move(window), std::move(renderer), std::move(overlay), options.fixedStep);
}

}  // namespace juiceyard
