#pragma once
// Turns SDL events into Input's queued events: keys by scancode, the mouse in pixels with the
// origin bottom-left, fingers scaled to pixels, and the first open game controller's left stick.
// Controllers are opened as they are plugged in; a missing or unplugged one is simply absent.
// A mouse stays a mouse and a finger a finger here: SDL's echoes of one as the other are dropped,
// so a tap is one touch and never a click as well; turning a drag into a touch is the joystick's
// business. SDL types stay out of this header so it can sit beside game code.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Math.hpp"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Input;

class SdlInputSource {
 public:
  // `window`, when given, sets the screen size and the scale from window points to pixels.
  explicit SdlInputSource(Input& input, SDL_Window* window = nullptr);
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;
  ~SdlInputSource();

  // Starts SDL's game-controller subsystem, once: controllers already plugged in then arrive as
  // added devices. A window calls it after its first frame, which needs no controller.
  void OpenControllers();

  // Translating
  // Queues what the event means for Input; false when it is not an input event.
  bool Translate(const SDL_Event& event);

  // Queries
  bool IsControllerOpen() const;

 private:
  struct Controllers;

  void TranslateKey(const SDL_Event& event);
  void TranslateMouse(const SDL_Event& event);
  void TranslateFinger(const SDL_Event& event);
  void TranslateAxis(const SDL_Event& event);
  void TranslateWindow(const SDL_Event& event);
  void OpenController(int deviceIndex);
  void CloseController(std::int32_t instanceId);
  void ReleaseEverything();
  void RefreshScreenSize();
  Vec2 ToPixels(int x, int y, std::uint32_t windowId) const;
  int FingerFor(std::int64_t sdlFinger);

  Input& input_;
  SDL_Window* window_;
  std::unique_ptr<Controllers> controllers_;
  // SDL's finger ids are large; the game sees small ones, the lowest free first.
  std::map<std::int64_t, int> fingers_;
  bool ownsSubsystem_ = false;
  bool triedControllers_ = false;
};

}  // namespace engine
