#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (a newer core context is fine). Creating
// it never crashes: without a display or a usable GL it returns null and says why. Input events
// are read elsewhere; the window only answers questions about itself.
#include <memory>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {

struct WindowSettings {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::string title = "Juice Yard";
  bool vsync = true;
};

class Window {
 public:
  static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string& error);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Frame
  void Swap();
  void MakeCurrent();

  // State
  // The drawable size in pixels (larger than the window size on high-density screens).
  glm::ivec2 size() const;
  // Drawable pixels per window point: 1 on an ordinary display, the device pixel ratio in a
  // browser or on a high-density screen.
  float pixelRatio() const;
  // A minimised window draws nothing; the host pauses the game while it is.
  bool isMinimised() const;
  bool isFullscreen() const;
  void ToggleFullscreen();
  void SetFullscreen(bool fullscreen);
  // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe" and the like.
  const std::string& glDescription() const { return glDescription_; }

  // For the overlay layer, which talks to SDL and GL itself: SDL_Window* and SDL_GLContext.
  void* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  Window() = default;

  void* window_ = nullptr;
  void* context_ = nullptr;
  std::string glDescription_;
};

}  // namespace engine
