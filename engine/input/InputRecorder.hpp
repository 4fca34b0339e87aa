#pragma once
// Writes what the player did as an input script (--record-input FILE): every event Input applies,
// stamped with the frame it is applied in, so playing the file back reproduces the same input
// state frame by frame. Attach it to Input, which closes it when it goes:
//
//   auto recorder = InputRecorder::Open(path, error);
//   if (recorder) input.AttachRecorder(std::move(recorder));
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/input/InputEvent.hpp"

namespace engine {

class InputRecorder {
 public:
  // Creates or truncates the file; empty with a message when it cannot be written.
  static std::unique_ptr<InputRecorder> Open(const std::string& path, std::string& error);
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;
  ~InputRecorder();

  // Recording
  void Record(const InputEvent& event, std::uint64_t frame);
  // Flushes the file; later events are dropped.
  void Close();

  // Queries
  const std::string& path() const { return path_; }
  std::uint64_t eventCount() const { return eventCount_; }

 private:
  InputRecorder(std::string path, std::ofstream file);

  std::string path_;
  std::ofstream file_;
  std::uint64_t eventCount_ = 0;
  bool failed_ = false;
};

}  // namespace engine
