#pragma once
// Writing the current frame to an image file. The windowed renderer provides it; a headless
// run has none, so a capture request there does nothing.
#include <filesystem>
#include <string>

namespace engine {

class FrameCapture {
 public:
  virtual ~FrameCapture() = default;
  // Queues a capture of the frame being drawn; the file is written once it is complete.
  // Failures are reported with one warning and never stop play.
  virtual void RequestCapture(std::filesystem::path file) = 0;
};

}  // namespace engine
