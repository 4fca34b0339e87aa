#pragma once
// Short vibration pulses. The engine only counts them; whoever owns a rumble device (the input
// layer's game controller) plugs it in as a callback.
#include <functional>

namespace engine {

class Haptics {
 public:
  // Hooks
  // Called once per pulse; an empty function turns the rumble off again.
  void SetRumble(std::function<void()> rumble);

  // Pulses
  void LightImpact();

  // Queries
  int LightImpactCount() const { return lightImpactCount; }

 private:
  std::function<void()> rumble;
  int lightImpactCount = 0;
};

}  // namespace engine
