#pragma once
// What the overlay's last GL pass did, for tests and benchmarks.
namespace engine {

struct OverlayFrameStats {
  int commands = 0;   // ImGui draw commands with geometry
  int drawCalls = 0;  // GL draws issued for them
  bool uploaded = false;  // the vertices went to the GPU again (they differed from the last frame's)
};

}  // namespace engine
