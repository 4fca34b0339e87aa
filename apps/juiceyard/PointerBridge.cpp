/*
 * Feeds mouse and touch state to the overlay at the start of each frame. It registers itself as a
 * system of the world, and gives the input a test for positions the overlay covers. fingers_
 * carries the touches still down into the next frame, so vanished ones can be removed.
 */
#include "PointerBridge.hpp"

#include "engine/input/Input.hpp"
#include "engine/ui/UiSystem.hpp"

namespace juiceyard {

PointerBridge::PointerBridge(engine::World& world, engine::Input& input, engine::UiSystem& ui)
    : world_(world), input_(input), ui_(ui) {
  world_.AddSystem(*this);
  // Presses on buttons and open windows are the overlay's, never the on-screen joystick's.
  input_.SetOverlayTest([&ui](engine::Vec2 position) { return ui.IsPointerOverUi(position); });
}

PointerBridge::~PointerBridge() {
  // The test holds a reference to the overlay, so it must not outlive this bridge.
  input_.SetOverlayTest(nullptr);
  if (engine::World::Exists(&world_)) world_.RemoveSystem(*this);
}

void PointerBridge::BeginFrame(float) {
  // The release frame counts too, so the overlay sees the button come up even with no mouse
  // present.
  if (input_.mousePresent() || input_.IsMouseButtonHeld(0) || input_.WasMouseButtonReleased(0)) {
    ui_.SetPointer(engine::UiSystem::kMousePointer, input_.mousePosition(), input_.IsMouseButtonHeld(0));
  }
  std::set<int> seen;
  for (int i = 0; i < input_.touchCount(); ++i) {
    const engine::Touch& touch = input_.GetTouch(i);
    const bool lifted = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    if (touch.phase == engine::TouchPhase::Canceled) {
      ui_.RemovePointer(touch.fingerId);  // a cancelled touch never clicks
      continue;
    }
    ui_.SetPointer(touch.fingerId, touch.position, !lifted);
    if (!lifted) seen.insert(touch.fingerId);
  }
  // A lifted finger is absent from seen, so it is removed right after its release was passed on.
  for (int finger : fingers_) {
    if (!seen.count(finger)) ui_.RemovePointer(finger);
  }
  fingers_ = std::move(seen);
}

}  // namespace juiceyard
