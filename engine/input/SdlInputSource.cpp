/*
 * Translates SDL events into calls that queue input on Input. Translate sorts each event by type
 * and passes it to a helper, which drops echoes and repeats, converts coordinates to pixels with y
 * up, and queues the result. Three pieces of state last between events: the list of open
 * controllers, the last stick value of the active one, and the map from SDL finger ids to small
 * ids. The pixel conversions depend on Input's screen size, which is refreshed from the window at
 * construction and whenever its size changes.
 */
#include "engine/input/SdlInputSource.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"

namespace engine {

// Controllers stay in the order they were opened, and the front one is active. rawStick holds that
// controller's last stick value with y already pointing up, and must be reset or reread whenever
// the front entry changes.
struct SdlInputSource::Controllers {
  struct Open {
    SDL_JoystickID instance;
    SDL_GameController* controller;
  };
  std::vector<Open> open;
  Vec2 rawStick{0.0f};

  // The stick and the rumble belong to the controller plugged in first.
  SDL_GameController* active() const { return open.empty() ? nullptr : open.front().controller; }
  // SDL's instance ids are not negative, so -1 matches no controller when the list is empty.
  SDL_JoystickID activeInstance() const { return open.empty() ? -1 : open.front().instance; }
};

namespace {

std::optional<Key> KeyFromScancode(SDL_Scancode code) {
  // The range checks rely on both enums listing these keys in the same unbroken order:
  // SDL_SCANCODE_C is 2 past A and gives Key::C.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  }
  // SDL places 0 after 9 while Key places Digit0 before Digit1, so 1 to 9 are mapped by offset and
  // 0 is handled in the switch.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  }
  switch (code) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    // Both Enter keys report as the same Key::Enter.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    // Keys without a Key value yield nothing, and TranslateKey then drops the event.
    default: return std::nullopt;
  }
}

std::optional<int> ButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return kMouseLeft;
    case SDL_BUTTON_RIGHT: return kMouseRight;
    case SDL_BUTTON_MIDDLE: return kMouseMiddle;
    default: return std::nullopt;
  }
}

// The raw range is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1, which
// the clamp brings back.
float AxisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

bool IsPhone() {
  const std::string platform = SDL_GetPlatform();
  return platform == "Android" || platform == "iOS";
}

}  // namespace

SdlInputSource::SdlInputSource(Input& input, SDL_Window* window)
    : input_(input), window_(window), controllers_(std::make_unique<Controllers>()) {
  // The handler captures this, so the destructor has to clear it. It looks up the active
  // controller on each call, so rumble moves along when another controller takes over.
  input_.SetRumbleHandler([this](float strength, int milliseconds) {
    SDL_GameController* controller = controllers_->active();
    if (!controller) return;
    // Strength 0.5 becomes 32767 and 1 becomes 65535; only values from 0 to 1 fit the 16-bit motor
    // speed.
    const auto motor = static_cast<Uint16>(strength * 0xFFFF);
    SDL_GameControllerRumble(controller, motor, motor, static_cast<Uint32>(milliseconds));
  });
  // Without a window, the screen size and mouse presence stay as Input already has them.
  if (window_) {
    RefreshScreenSize();
    input_.SetMousePresent(!IsPhone());
  }
}

SdlInputSource::~SdlInputSource() {
  // The order matters: the rumble handler goes before the controllers it would use, and the
  // controllers are closed before the subsystem they belong to.
  input_.SetRumbleHandler(nullptr);
  for (const auto& entry : controllers_->open) SDL_GameControllerClose(entry.controller);
  controllers_->open.clear();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputSource::OpenControllers() {
  if (triedControllers_) return;
  // Set before the attempt, so a failed start is not tried again. Only a successful start sets
  // ownsSubsystem_, which keeps the destructor's quit matched to an init.
  triedControllers_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    ownsSubsystem_ = true;
  } else {
    LogInfo(std::string("game controllers unavailable: ") + SDL_GetError());
  }
}

bool SdlInputSource::IsControllerOpen() const { return controllers_->active() != nullptr; }

// ---- Translating ----------------------------------------------------------------------------

bool SdlInputSource::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(event);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      TranslateMouse(event);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      TranslateFinger(event);
      return true;
    // For an added device SDL's which is a device index, but for a removed one it is an instance
    // id, so the two helpers take different numbers.
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      TranslateAxis(event);
      return true;
    case SDL_WINDOWEVENT:
      TranslateWindow(event);
      // Window events return false even though they are acted on here, so the caller can still
      // handle them as its own.
      return false;
    default:
      return false;
  }
}

void SdlInputSource::TranslateKey(const SDL_Event& event) {
  // Holding a key makes the system send repeated key-downs; dropping them leaves one press per
  // physical press.
  if (event.key.repeat) return;
  if (const auto key = KeyFromScancode(event.key.keysym.scancode)) input_.QueueKey(*key, event.type == SDL_KEYDOWN);
}

void SdlInputSource::TranslateMouse(const SDL_Event& event) {
  // SDL echoes every touch as a mouse; the finger events already carry it, so a tap counts once.
  const Uint32 device = event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which;
  if (device == SDL_TOUCH_MOUSEID) return;
  if (event.type == SDL_MOUSEMOTION) {
    input_.QueueMouseMove(ToPixels(event.motion.x, event.motion.y, event.motion.windowID));
    return;
  }
  const auto button = ButtonFromSdl(event.button.button);
  const Vec2 position = ToPixels(event.button.x, event.button.y, event.button.windowID);
  if (button) input_.QueueMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN, position);
  else input_.QueueMouseMove(position);
}

void SdlInputSource::TranslateFinger(const SDL_Event& event) {
  // SDL can echo the mouse as a finger; at this layer a mouse is a mouse.
  if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
  const Vec2 screen = input_.screenSize();
  // SDL gives window finger positions as fractions from the top left, so y is flipped: 0.25 on a
  // screen 800 pixels high becomes 600.
  const Vec2 position{event.tfinger.x * screen.x, (1.0f - event.tfinger.y) * screen.y};
  const int finger = FingerFor(event.tfinger.fingerId);
  if (event.type == SDL_FINGERDOWN) {
    input_.QueueTouch(finger, TouchPhase::Began, position);
  } else if (event.type == SDL_FINGERMOTION) {
    input_.QueueTouch(finger, TouchPhase::Moved, position);
  } else {
    input_.QueueTouch(finger, TouchPhase::Ended, position);
    // The small id is freed only after the end of the touch is queued under it; the next new
    // finger may then reuse it.
    fingers_.erase(event.tfinger.fingerId);
  }
}

void SdlInputSource::TranslateAxis(const SDL_Event& event) {
  // Motion from controllers waiting behind the active one is ignored.
  if (event.caxis.which != controllers_->activeInstance()) return;
  Vec2& stick = controllers_->rawStick;
  // SDL reports one axis at a time, so the other half of the stick is kept from earlier events.
  // Triggers and the right stick change nothing here, and the comparison below then queues
  // nothing.
  const Vec2 before = stick;
  // SDL's y grows downwards; the game's stick points up for up.
  if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick.x = AxisValue(event.caxis.value);
  else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick.y = -AxisValue(event.caxis.value);
  if (stick != before) input_.QueueGamepadStick(stick);
}

void SdlInputSource::TranslateWindow(const SDL_Event& event) {
  // SIZE_CHANGED also arrives when the program itself resizes the window, which SDL's RESIZED
  // event does not cover.
  if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshScreenSize();
  // Keys let go while another window has the focus would otherwise stay held.
  if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
}

// ---- Controllers ----------------------------------------------------------------------------

void SdlInputSource::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // The controller has to be opened before its instance id can be compared with those in the list.
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  const bool already = std::any_of(controllers_->open.begin(), controllers_->open.end(),
                                   [&](const Controllers::Open& entry) { return entry.instance == instance; });
  if (already) {
    // Opening twice adds a reference that must be given back.
    SDL_GameControllerClose(controller);
    return;
  }
  controllers_->open.push_back({instance, controller});
  // Only the first controller announces a connection; later ones wait in the list without Input
  // hearing of them.
  if (controllers_->open.size() == 1) {
    controllers_->rawStick = Vec2(0.0f);
    input_.QueueGamepadConnected(true);
  }
}

void SdlInputSource::CloseController(std::int32_t instanceId) {
  auto& open = controllers_->open;
  const auto it = std::find_if(open.begin(), open.end(),
                               [&](const Controllers::Open& entry) { return entry.instance == instanceId; });
  // Removing a controller that was never opened here is ignored.
  if (it == open.end()) return;
  // Must be worked out before the erase, which invalidates the iterator.
  const bool wasActive = it == open.begin();
  SDL_GameControllerClose(it->controller);
  open.erase(it);
  if (!wasActive) return;
  if (open.empty()) {
    controllers_->rawStick = Vec2(0.0f);
    input_.QueueGamepadConnected(false);
    return;
  }
  // The next controller's stick may already be held over, and no event would come until it moves,
  // so its position is read directly and queued. No disconnect is reported, as a controller is
  // still present.
  SDL_GameController* next = open.front().controller;
  controllers_->rawStick = {AxisValue(SDL_GameControllerGetAxis(next, SDL_CONTROLLER_AXIS_LEFTX)),
                            -AxisValue(SDL_GameControllerGetAxis(next, SDL_CONTROLLER_AXIS_LEFTY))};
  input_.QueueGamepadStick(controllers_->rawStick);
}

// ---- Helpers --------------------------------------------------------------------------------

void SdlInputSource::ReleaseEverything() {
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const auto key = static_cast<Key>(i);
    // Asking for the held state first avoids queueing releases for keys that are not down.
    if (input_.IsKeyHeld(key)) input_.QueueKey(key, false);
  }
  for (int button = 0; button < kMouseButtonCount; ++button) {
    if (input_.IsMouseButtonHeld(button)) input_.QueueMouseButton(button, false, input_.mousePosition());
  }
}

void SdlInputSource::RefreshScreenSize() {
  if (!window_) return;
  int width = 0;
  int height = 0;
  // The drawable size is in pixels and can exceed the window size on high-density displays; the
  // window size is the fallback when no drawable size comes back.
  SDL_GL_GetDrawableSize(window_, &width, &height);
  if (width <= 0 || height <= 0) SDL_GetWindowSize(window_, &width, &height);
  // An empty size is ignored, so Input keeps its last usable one and the conversions that depend
  // on it still work.
  if (width > 0 && height > 0) input_.SetScreenSize(Vec2(static_cast<float>(width), static_cast<float>(height)));
}

// Scales window points to screen pixels and flips y. In an 800 by 600 window with a 1600 by 1200
// screen, the point (100, 150) becomes (200, 900).
Vec2 SdlInputSource::ToPixels(int x, int y, std::uint32_t windowId) const {
  const Vec2 screen = input_.screenSize();
  // Without a window of its own, the source uses the one named in the event, if SDL still knows
  // it.
  SDL_Window* window = window_ ? window_ : SDL_GetWindowFromID(windowId);
  int width = 0;
  int height = 0;
  if (window) SDL_GetWindowSize(window, &width, &height);
  // Without a window the events are already in pixels.
  const Vec2 points = width > 0 && height > 0 ? Vec2(static_cast<float>(width), static_cast<float>(height)) : screen;
  // When no window size is found, points equals screen, so the scale is 1 and only y is flipped.
  const Vec2 scale = screen / points;
  return {static_cast<float>(x) * scale.x, (points.y - static_cast<float>(y)) * scale.y};
}

// A finger keeps its id from first sight until TranslateFinger erases it. With ids 0, 1 and 2 in
// use, lifting finger 1 makes 1 the id of the next new finger. Ids start at 0, so they never meet
// the negative owner values Joystick uses for the mouse and for no pointer.
int SdlInputSource::FingerFor(std::int64_t sdlFinger) {
  const auto found = fingers_.find(sdlFinger);
  if (found != fingers_.end()) return found->second;
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
  fingers_[sdlFinger] = id;
  return id;
}

}  // namespace engine
