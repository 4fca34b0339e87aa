#pragma once
// What the player is doing this frame: keys, the mouse, fingers on the screen and a game
// controller's stick. Every source (SDL, an input script, a test) queues events; they are applied
// together at the start of the next frame, which is when the "this frame" edges are computed, so
// every hook of one frame sees the same state.
//
// Positions are pixels with the origin at the bottom-left of the window, y up.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"
#include "engine/input/InputEvent.hpp"
#include "engine/input/Key.hpp"
#include "engine/input/Touch.hpp"

namespace engine {

class InputRecorder;
class InputScript;
class Joystick;

class Input : public WorldSystem {
 public:
  // Provides itself as the world's Input service and joins its loop.
  explicit Input(World& world);
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input() override;

  // Hooks
  // Pulls the attached script's due events, applies the queue, then moves the joysticks.
  void BeginFrame(float deltaTime) override;

  // Keys
  bool IsKeyHeld(Key key) const;
  // True only in the frame the key went down (also when it went up again within that frame).
  bool WasKeyPressed(Key key) const;
  bool WasKeyReleased(Key key) const;

  // Mouse; button 0 is the primary one
  bool IsMouseButtonHeld(int button) const;
  bool WasMouseButtonPressed(int button) const;
  bool WasMouseButtonReleased(int button) const;
  Vec2 mousePosition() const { return mousePosition_; }
  bool mousePresent() const { return mousePresent_; }
  void SetMousePresent(bool present) { mousePresent_ = present; }

  // As many fingers as a phone's screen follows at once; a further finger goes unseen (its moves
  // and lift too) until one of these lifts.
  static constexpr int kMaxTouches = 10;
  // Touches, in the order the fingers went down
  int touchCount() const { return static_cast<int>(tracked_.size()); }
  // A touch with fingerId -1 when index is out of range.
  const Touch& GetTouch(int index) const;
  const Touch* FindTouch(int fingerId) const;

  // Game controller
  // Left stick, dead-zoned and rescaled, each axis -1..1, +y up.
  Vec2 gamepadStick() const { return gamepadStick_; }
  bool gamepadConnected() const { return gamepadConnected_; }
  void SetGamepadDeadZone(float deadZone) { gamepadDeadZone_ = deadZone; }
  // Forwards to the connected controller's rumble; does nothing without one.
  void Rumble(float strength, int milliseconds);
  // Set by the device layer that owns the controller.
  void SetRumbleHandler(std::function<void(float strength, int milliseconds)> handler);

  // Screen
  Vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }

  // Feeding: queued events take effect at the start of the next frame. Unknown mouse buttons
  // count as a move, negative finger ids are dropped.
  void Queue(const InputEvent& event);
  void QueueKey(Key key, bool down);
  void QueueMouseButton(int button, bool down, Vec2 position);
  void QueueMouseMove(Vec2 position);
  void QueueTouch(int finger, TouchPhase phase, Vec2 position);
  void QueueGamepadStick(Vec2 stick);
  void QueueGamepadConnected(bool connected);

  // Scripts and recordings
  // The script's events are queued in the frame they are stamped with.
  void AttachScript(std::unique_ptr<InputScript> script);
  const InputScript* script() const { return script_.get(); }
  bool IsScriptFinished() const;
  // Every applied event is written to the recorder with the frame it is applied in.
  void AttachRecorder(std::unique_ptr<InputRecorder> recorder);
  // Flushes and closes the recording.
  void CloseRecorder();

  // Joysticks follow the pointer right after the events are applied, before any physics step
  void AddJoystick(Joystick& joystick);
  void RemoveJoystick(Joystick& joystick);

  // The screen overlay: a press that begins over it belongs to the overlay for its whole life,
  // so the joysticks only pick up presses that begin on free screen. Without a test nothing
  // counts as over the overlay.
  void SetOverlayTest(std::function<bool(Vec2 position)> isOverOverlay);
  bool IsOverOverlay(Vec2 position) const;

 private:
  struct TrackedTouch {
    Touch touch;
    Vec2 frameStart{0.0f};
    // Began and lifted within one frame: it shows as Began now and as lifted next frame.
    bool liftPending = false;
    TouchPhase liftPhase = TouchPhase::Ended;
  };

  void StartFrameEdges();
  // False when the event was deferred to the next frame.
  bool Apply(const InputEvent& event);
  void ApplyKey(const InputEvent& event);
  void ApplyMouseButton(const InputEvent& event);
  bool ApplyTouch(const InputEvent& event);
  void ApplyStick(Vec2 raw);
  void FinishTouches();
  void MoveJoysticks();
  TrackedTouch* FindTracked(int fingerId);

  World& world_;
  std::vector<InputEvent> queue_;
  // Events that cannot take effect this frame (a finger landing again before its lift showed).
  std::vector<InputEvent> deferred_;
  // The events being applied this frame.
  std::vector<InputEvent> applying_;
  std::unique_ptr<InputScript> script_;
  std::unique_ptr<InputRecorder> recorder_;
  std::vector<Handle<Joystick>> joysticks_;
  std::vector<Handle<Joystick>> following_;
  std::function<void(float, int)> rumbleHandler_;
  std::function<bool(Vec2)> overlayTest_;

  std::array<bool, kKeyCount> keysHeld_{};
  std::array<bool, kKeyCount> keysPressed_{};
  std::array<bool, kKeyCount> keysReleased_{};
  std::array<bool, kMouseButtonCount> buttonsHeld_{};
  std::array<bool, kMouseButtonCount> buttonsPressed_{};
  std::array<bool, kMouseButtonCount> buttonsReleased_{};
  Vec2 mousePosition_{0.0f};
  bool mousePresent_ = false;
  std::vector<TrackedTouch> tracked_;
  Vec2 gamepadStick_{0.0f};
  bool gamepadConnected_ = false;
  float gamepadDeadZone_ = 0.2f;
  Vec2 screenSize_{1280.0f, 720.0f};
};

}  // namespace engine
