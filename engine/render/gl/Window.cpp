/*
 * Opens an SDL window with an OpenGL context and answers questions about it. Create starts the
 * video subsystem, checks the driver, sets the context attributes, makes window and context, then
 * checks the GL version; a failure in any of these fills error and returns null. Until window_ is
 * set each failure path shuts the subsystem down itself, and from then on the destructor does it.
 */
#include "engine/render/gl/Window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine {

namespace {
#ifndef __EMSCRIPTEN__
// Major times ten plus minor, as epoxy_gl_version reports it: 4.5 is 45.
constexpr int kRequiredGlVersion = 33;
#endif

std::string SdlError() {
  const char* text = SDL_GetError();
  return text && *text ? text : "no reason given";
}

// glGetString may return null, which std::string must not be given.
std::string GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "?";
}

// SDL falls back to its off-screen driver when no display answers; that is no window to show,
// unless someone asked for exactly that driver.
bool IsUnrequestedOffscreenDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0)) return false;
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // Case is ignored, so a hint of "Dummy" counts as asking for the "dummy" driver.
  return !requested || SDL_strcasecmp(requested, driver) != 0;
}

void RequestCoreContext() {
  // Must run before SDL_CreateWindow, because SDL picks the window's pixel format from these
  // attributes. The reset drops values set earlier by other code.
  SDL_GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
  // The browser's WebGL2 is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The renderer draws straight into the window: depth for the scene, alpha for the shadow pass
  // (which leaves it opaque), no stencil.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = "cannot open a display: " + SdlError();
    return nullptr;
  }
  if (IsUnrequestedOffscreenDriver()) {
    error = "cannot open a display: no X11 or Wayland display answers (is DISPLAY set?)";
    // SDL counts the starts of a subsystem, so each successful init needs one matching quit.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window());
  RequestCoreContext();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Takes the desktop's resolution and leaves the display mode alone.
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* sdlWindow = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           settings.width, settings.height, flags);
  if (!sdlWindow) {
    error = "cannot create a window with OpenGL: " + SdlError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // From here on a plain return cleans up through the destructor.
  window->window_ = sdlWindow;
  SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
  if (!context) {
    error = "OpenGL 3.3 core is not available: " + SdlError();
    return nullptr;  // the destructor closes the window
  }
  window->context_ = context;
  SDL_GL_MakeCurrent(sdlWindow, context);
#ifdef __EMSCRIPTEN__
  // SDL gave a WebGL2 context or none at all.
  window->glDescription_ = GlString(GL_VERSION) + " on " + GlString(GL_RENDERER);
#else
  const int version = epoxy_gl_version();
  window->glDescription_ = "OpenGL " + GlString(GL_VERSION) + " on " + GlString(GL_RENDERER);
  // An OpenGL ES context is refused whatever its version number.
  if (version < kRequiredGlVersion || epoxy_is_desktop_gl() == 0) {
    error = "OpenGL 3.3 core is needed, this display offers " + window->glDescription_;
    return nullptr;
  }
#endif
  // Late swap tearing where the driver has it, else plain vsync.
  if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  return window;
}

// The context goes before the window it was made for. Either may be null after a failed Create,
// and without a window the subsystem has already been shut down.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void Window::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

void Window::MakeCurrent() { SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)); }

glm::ivec2 Window::size() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
  return {width, height};
}

float Window::pixelRatio() const {
  int points = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &points, nullptr);
  // 2560 pixels across 1280 points give 2. A width of 0 gives 1 and avoids dividing by zero.
  return points > 0 ? static_cast<float>(size().x) / static_cast<float>(points) : 1.0f;
}

bool Window::isMinimised() const {
  return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Window::isFullscreen() const {
  // The desktop fullscreen flag contains this bit, so both kinds of fullscreen are recognised.
  return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::ToggleFullscreen() { SetFullscreen(!isFullscreen()); }

void Window::SetFullscreen(bool fullscreen) {
  // A flag of 0 returns to windowed mode.
  SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace engine
