/*
 * Collects input events from devices, scripts and tests and turns them into one steady state per
 * frame. The queueing calls only append to a list; BeginFrame clears the last frame's edges,
 * applies the deferred and then the queued events, and settles touch deltas before the joysticks
 * read them. Queries between two BeginFrame calls therefore see the same keys, buttons and
 * touches. Touches outlive a single frame: a lifted one stays visible for a frame and is dropped
 * at the start of the next.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/InputRecorder.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/input/Joystick.hpp"

namespace engine {
namespace {

bool IsLifted(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

bool IsValidButton(int button) { return button >= 0 && button < kMouseButtonCount; }

// Checks no range, so callers compare the result with kKeyCount before they index with it.
std::size_t IndexOf(Key key) { return static_cast<std::size_t>(key); }

// The world may already be gone when its systems are torn down; only the current one is known alive.
}  // namespace

Input::Input(World& world) : world_(world) {
  world_.Provide<Input>(*this);
  world_.AddSystem(*this);
}

Input::~Input() {
  // Comes before the check on the world, so the recording is closed even when the world is already
  // gone.
  CloseRecorder();
  if (!World::Exists(&world_)) return;
  // Another Input may have taken over the service since; only this one's own entry is withdrawn.
  if (world_.Find<Input>() == this) world_.Withdraw<Input>();
  world_.RemoveSystem(*this);
}

// ---- Frame ----------------------------------------------------------------------------------

void Input::BeginFrame(float deltaTime) {
  const std::uint64_t frame = world_.time().frameCount;
  // Runs before the queue is drained, so script events due in this frame also take effect in it.
  if (script_) script_->QueueDue(*this, frame);
  StartFrameEdges();
  // The frame's list and the deferred one trade buffers, so a steady stream allocates nothing.
  std::vector<InputEvent>& events = applying_;
  // Cleared before the swap, so deferred_ is left empty and ApplyTouch can add to it while the
  // loop walks events. Deferred events go in first because they are older than the queued ones.
  events.clear();
  events.swap(deferred_);
  events.insert(events.end(), queue_.begin(), queue_.end());
  queue_.clear();
  for (const InputEvent& event : events) {
    // An event that did not take effect is not recorded. A deferred landing is recorded in the
    // next frame, when it applies, so playback sees it at the right time.
    if (Apply(event) && recorder_) recorder_->Record(event, frame);
  }
  FinishTouches();
  MoveJoysticks();
}

void Input::StartFrameEdges() {
  keysPressed_.fill(false);
  keysReleased_.fill(false);
  buttonsPressed_.fill(false);
  buttonsReleased_.fill(false);
  // Must run before the loop below: touches whose lift was pending become lifted there and have to
  // survive this frame. A finger that goes down and up in frame 10 shows Began in 10, its lift in
  // 11, and is gone in 12.
  std::erase_if(tracked_, [](const TrackedTouch& tracked) { return IsLifted(tracked.touch.phase); });
  for (TrackedTouch& tracked : tracked_) {
    tracked.frameStart = tracked.touch.position;
    if (tracked.liftPending) {
      tracked.touch.phase = tracked.liftPhase;
      tracked.liftPending = false;
    } else {
      tracked.touch.phase = TouchPhase::Stationary;
    }
  }
}

bool Input::Apply(const InputEvent& event) {
  switch (event.kind) {
    case InputEventKind::Key:
      ApplyKey(event);
      return true;
    case InputEventKind::MouseButton:
      ApplyMouseButton(event);
      return true;
    case InputEventKind::MouseMove:
      mousePosition_ = event.position;
      mousePresent_ = true;
      return true;
    case InputEventKind::Touch:
      return ApplyTouch(event);
    case InputEventKind::GamepadStick:
      ApplyStick(event.position);
      return true;
    case InputEventKind::GamepadConnection:
      gamepadConnected_ = event.down;
      // The last stick value would otherwise stay in force after the controller is gone.
      if (!gamepadConnected_) gamepadStick_ = Vec2(0.0f);
      return true;
  }
  return true;
}

void Input::ApplyKey(const InputEvent& event) {
  const std::size_t index = IndexOf(event.key);
  // A repeated down for a held key raises no new edge. Down and up within one frame set both the
  // pressed and the released edge and leave the key not held.
  if (index >= kKeyCount || keysHeld_[index] == event.down) return;
  keysHeld_[index] = event.down;
  (event.down ? keysPressed_ : keysReleased_)[index] = true;
}

void Input::ApplyMouseButton(const InputEvent& event) {
  mousePresent_ = true;
  if (event.hasPosition) mousePosition_ = event.position;
  if (!IsValidButton(event.button)) return;
  const auto index = static_cast<std::size_t>(event.button);
  if (buttonsHeld_[index] == event.down) return;
  buttonsHeld_[index] = event.down;
  (event.down ? buttonsPressed_ : buttonsReleased_)[index] = true;
}

bool Input::ApplyTouch(const InputEvent& event) {
  TrackedTouch* tracked = FindTracked(event.finger);
  const bool lifting = tracked && (IsLifted(tracked->touch.phase) || tracked->liftPending);
  if (IsLifted(event.phase)) {
    // A lift of an untracked finger, such as one that found no free slot, changes nothing but
    // still counts as applied.
    if (!tracked || lifting) return true;
    tracked->touch.position = event.position;
    // Overwriting Began here would hide the landing from code that looks once per frame, so the
    // lift waits for StartFrameEdges.
    if (tracked->touch.phase == TouchPhase::Began) {
      tracked->liftPending = true;
      tracked->liftPhase = event.phase;
    } else {
      tracked->touch.phase = event.phase;
    }
    return true;
  }
  if (lifting) {
    // A finger that lands again before its lift was seen shows its new touch next frame.
    if (event.phase == TouchPhase::Began) deferred_.push_back(event);
    return event.phase != TouchPhase::Began;
  }
  if (tracked) {
    // The event's phase is not copied: FinishTouches works out Moved or Stationary from the whole
    // frame's movement.
    tracked->touch.position = event.position;
    return true;
  }
  // Touches lifted in this frame still hold their slots until the next StartFrameEdges. Returning
  // false keeps the unseen landing out of the recording.
  if (touchCount() >= kMaxTouches) return false;
  // A move of an unknown finger means its landing was missed: it begins now.
  TrackedTouch added;
  added.touch = Touch{event.finger, TouchPhase::Began, event.position, Vec2(0.0f)};
  added.frameStart = event.position;
  tracked_.push_back(added);
  return true;
}

// With a dead zone of 0.2, a raw (0.6, 0) has length 0.6 and becomes (0.6 - 0.2) / 0.8 = 0.5 along
// x. A full diagonal (1, 1) has length 1.41, is capped at 1 and gives about (0.71, 0.71).
void Input::ApplyStick(Vec2 raw) {
  raw = glm::clamp(raw, Vec2(-1.0f), Vec2(1.0f));
  const float magnitude = glm::length(raw);
  // The second test matters when the dead zone is negative: it keeps a centred stick from dividing
  // by zero below.
  if (magnitude <= gamepadDeadZone_ || magnitude <= 0.0f) {
    gamepadStick_ = Vec2(0.0f);
    return;
  }
  // Rescaled so the stick leaves the dead zone smoothly from zero.
  const float scaled = std::min(1.0f, (magnitude - gamepadDeadZone_) / (1.0f - gamepadDeadZone_));
  gamepadStick_ = glm::clamp(raw / magnitude * scaled, Vec2(-1.0f), Vec2(1.0f));
}

// Runs after all events, so several moves merge into one delta: x going 100, 110, 130 gives 30. A
// finger that returns to where it started the frame stays Stationary, and a lifted one keeps its
// phase but still gets its delta.
void Input::FinishTouches() {
  for (TrackedTouch& tracked : tracked_) {
    Touch& touch = tracked.touch;
    if (touch.phase == TouchPhase::Began) {
      touch.deltaPosition = Vec2(0.0f);
      continue;
    }
    touch.deltaPosition = touch.position - tracked.frameStart;
    if (touch.phase == TouchPhase::Stationary && touch.deltaPosition != Vec2(0.0f)) touch.phase = TouchPhase::Moved;
  }
}

void Input::MoveJoysticks() {
  std::erase_if(joysticks_, [](const Handle<Joystick>& joystick) { return !joystick; });
  // A copy, as a joystick may join or leave while one follows; kept so its room is reused.
  following_.assign(joysticks_.begin(), joysticks_.end());
  for (const Handle<Joystick>& joystick : following_) {
    // Tested again, as a handle may have gone empty while an earlier joystick followed. A joystick
    // added during this loop first follows in the next frame.
    if (joystick) joystick->FollowPointer(*this);
  }
  following_.clear();
}

// The pointer holds only until tracked_ changes; ApplyTouch is done with it before it adds a
// touch.
Input::TrackedTouch* Input::FindTracked(int fingerId) {
  for (TrackedTouch& tracked : tracked_) {
    if (tracked.touch.fingerId == fingerId) return &tracked;
  }
  return nullptr;
}

// ---- Queries --------------------------------------------------------------------------------

bool Input::IsKeyHeld(Key key) const { return IndexOf(key) < kKeyCount && keysHeld_[IndexOf(key)]; }
bool Input::WasKeyPressed(Key key) const { return IndexOf(key) < kKeyCount && keysPressed_[IndexOf(key)]; }
bool Input::WasKeyReleased(Key key) const { return IndexOf(key) < kKeyCount && keysReleased_[IndexOf(key)]; }

bool Input::IsMouseButtonHeld(int button) const {
  return IsValidButton(button) && buttonsHeld_[static_cast<std::size_t>(button)];
}
bool Input::WasMouseButtonPressed(int button) const {
  return IsValidButton(button) && buttonsPressed_[static_cast<std::size_t>(button)];
}
bool Input::WasMouseButtonReleased(int button) const {
  return IsValidButton(button) && buttonsReleased_[static_cast<std::size_t>(button)];
}

// An index is good for one frame only, since dropping lifted touches shifts the later ones down.
// Use the finger id to follow a touch across frames.
const Touch& Input::GetTouch(int index) const {
  static const Touch none;
  if (index < 0 || index >= touchCount()) return none;
  return tracked_[static_cast<std::size_t>(index)].touch;
}

// Don't keep the pointer past the next BeginFrame, which may erase or move touches.
const Touch* Input::FindTouch(int fingerId) const {
  for (const TrackedTouch& tracked : tracked_) {
    if (tracked.touch.fingerId == fingerId) return &tracked.touch;
  }
  return nullptr;
}

// ---- Game controller ------------------------------------------------------------------------

void Input::Rumble(float strength, int milliseconds) {
  if (!gamepadConnected_ || !rumbleHandler_ || milliseconds <= 0) return;
  rumbleHandler_(std::clamp(strength, 0.0f, 1.0f), milliseconds);
}

void Input::SetRumbleHandler(std::function<void(float, int)> handler) { rumbleHandler_ = std::move(handler); }

// ---- Feeding --------------------------------------------------------------------------------

// Only events a script line can express are queued, so every recording plays back.
void Input::Queue(const InputEvent& event) {
  if (event.kind == InputEventKind::Touch && event.finger < 0) return;
  if (event.kind == InputEventKind::MouseButton && !IsValidButton(event.button)) {
    // The position is still worth keeping: button 7 at (40, 50) becomes a move to (40, 50).
    // Without a position nothing is left to queue.
    if (event.hasPosition) queue_.push_back(InputEvent::MouseMove(event.position));
    return;
  }
  queue_.push_back(event);
}
void Input::QueueKey(Key key, bool down) { Queue(InputEvent::KeyChange(key, down)); }
void Input::QueueMouseButton(int button, bool down, Vec2 position) {
  Queue(InputEvent::MouseButton(button, down, position));
}
void Input::QueueMouseMove(Vec2 position) { Queue(InputEvent::MouseMove(position)); }
void Input::QueueTouch(int finger, TouchPhase phase, Vec2 position) {
  Queue(InputEvent::TouchChange(finger, phase, position));
}
void Input::QueueGamepadStick(Vec2 stick) { Queue(InputEvent::GamepadStick(stick)); }
void Input::QueueGamepadConnected(bool connected) { Queue(InputEvent::GamepadConnection(connected)); }

// ---- Scripts and recordings -----------------------------------------------------------------

void Input::AttachScript(std::unique_ptr<InputScript> script) { script_ = std::move(script); }

// Having no script counts as finished, so a caller waiting for the end does not wait forever.
bool Input::IsScriptFinished() const { return !script_ || script_->finished(); }

void Input::AttachRecorder(std::unique_ptr<InputRecorder> recorder) {
  // The old recording is closed before it is replaced; attaching an empty pointer just ends it.
  CloseRecorder();
  recorder_ = std::move(recorder);
}

void Input::CloseRecorder() {
  if (recorder_) recorder_->Close();
  recorder_.reset();
}

// ---- Joysticks ------------------------------------------------------------------------------

void Input::AddJoystick(Joystick& joystick) {
  // Removing first keeps one entry per joystick, so adding it twice does not make it follow twice
  // a frame. It moves to the end of the order.
  RemoveJoystick(joystick);
  joysticks_.emplace_back(joystick);
}

void Input::RemoveJoystick(Joystick& joystick) {
  std::erase_if(joysticks_, [&](const Handle<Joystick>& entry) { return !entry || entry.get() == &joystick; });
}

// ---- Overlay --------------------------------------------------------------------------------

void Input::SetOverlayTest(std::function<bool(Vec2)> isOverOverlay) { overlayTest_ = std::move(isOverOverlay); }

bool Input::IsOverOverlay(Vec2 position) const { return overlayTest_ && overlayTest_(position); }

}  // namespace engine
