#pragma once
#include <cstdint>

namespace engine {

// Game time in seconds. During a physics step `time` is the step's time and `deltaTime` the
// fixed step; during a frame they are the frame's.
struct GameTime {
  double time = 0.0;
  float deltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  double frameTime = 0.0;
  double fixedTime = 0.0;
  std::uint64_t frameCount = 0;
  std::uint64_t physicsStepCount = 0;
  bool inPhysicsStep = false;
};

}  // namespace engine
