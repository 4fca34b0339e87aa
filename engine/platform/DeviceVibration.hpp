#pragma once
// The device's own vibration motor where a program may drive it: in a phone's browser that is
// navigator.vibrate. Elsewhere, and in a browser without one, a pulse does nothing.
namespace engine {

void VibrateDevice(int milliseconds);

}  // namespace engine
