#pragma once
// The windowed side of a run: the window, the 3D renderer and the overlay, fed by SDL events.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "CommandLine.hpp"

namespace juiceyard {

class GameServices;

// Keeps a window attached to the services for one scope; declare it after the services so it
// detaches first.
class WindowAttachment {
 public:
  WindowAttachment(class WindowHost* host, GameServices& services);
  ~WindowAttachment();
  WindowAttachment(const WindowAttachment&) = delete;
  WindowAttachment& operator=(const WindowAttachment&) = delete;

 private:
  class WindowHost* host_;
  GameServices& services_;
};

class WindowHost {
 public:
  // Null (with the reason) when there is no display, no OpenGL 3.3 or the window fails.
  static std::unique_ptr<WindowHost> Create(const Options& options, std::string& why);
  virtual ~WindowHost() = default;

  virtual void Attach(GameServices& services) = 0;
  // Lets go of the services before they are destroyed (the SDL input source holds their input).
  virtual void Detach(GameServices& services) = 0;
  // One frame: events, the world's step by the real elapsed time, drawing. False once closed.
  virtual bool RunFrame(GameServices& services) = 0;
  virtual void ReportFirstFrame(std::chrono::steady_clock::time_point launch) = 0;
  virtual void SaveScreenshot(const std::filesystem::path& file) = 0;
  // Prints the median frame time, game step and drawing time of the run.
  virtual void ReportFrameTimes() = 0;
};

}  // namespace juiceyard
