#include "engine/platform/DeviceVibration.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Browsers refuse a vibration (and say so on the console) until the player has touched the page.
EM_JS(void, jy_vibrate_device, (int milliseconds), {
  if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
  navigator.vibrate(milliseconds);
});
#endif

namespace engine {

void VibrateDevice(int milliseconds) {
#ifdef __EMSCRIPTEN__
  if (milliseconds > 0) jy_vibrate_device(milliseconds);
#else
  (void)milliseconds;
#endif
}

}  // namespace engine
