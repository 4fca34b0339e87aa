// The floor under the game's window figures: an SDL2 window with a GL 3.3 core context that only
// clears and swaps. Prints its launch to first frame and its peak resident memory.
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Scans the process status for VmHWM, the kernel's high-water mark of resident memory. Gives -1
// when the file cannot be opened or holds no such line.
long PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // strtol skips the blanks after the six-character label and stops at the unit behind the
    // number.
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  // Taken before SDL_Init, so the first-frame figure includes starting SDL and creating the window
  // and context.
  const auto launch = std::chrono::steady_clock::now();
  const int width = argc > 1 ? std::atoi(argv[1]) : 1280;
  const int height = argc > 2 ? std::atoi(argv[2]) : 720;
  const int frames = argc > 3 ? std::atoi(argv[3]) : 120;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  // SDL reads these attributes while creating the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL);
  // A failed window leaves the context null too, so one test catches either failure.
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  // Swaps do not wait for the display's refresh.
  SDL_GL_SetSwapInterval(0);
  for (int frame = 0; frame < frames; ++frame) {
    SDL_Event event;
    // Events are drained and dropped; a close request does not end the run, only the frame count
    // does.
    while (SDL_PollEvent(&event)) {
    }
    glClearColor(0.55f, 0.80f, 0.98f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    if (frame == 0) {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launch).count();
      std::printf("bare_window: first frame drawn %.0f ms after launch\n", ms);
    }
  }
  std::printf("bare_window: peak resident %ld kB\n", PeakResidentKilobytes());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
