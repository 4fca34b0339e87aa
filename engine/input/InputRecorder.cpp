/*
 * Writes events to a file as one JSON object per line. Open creates the file and moves the stream
 * into a recorder, which appends until a write fails or Close runs; after that, events are
 * ignored.
 */
#include "engine/input/InputRecorder.hpp"

#include "engine/core/Log.hpp"
#include "engine/input/InputEventFormat.hpp"

namespace engine {

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& path, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = path + ": cannot write the input recording";
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<InputRecorder>(new InputRecorder(path, std::move(file)));
}

InputRecorder::InputRecorder(std::string path, std::ofstream file) : path_(std::move(path)), file_(std::move(file)) {}

InputRecorder::~InputRecorder() { Close(); }

void InputRecorder::Record(const InputEvent& event, std::uint64_t frame) {
  if (!file_.is_open() || failed_) return;
  file_ << InputEventToJson(event, frame).dump() << '\n';
  ++eventCount_;
  if (!file_) {
    // One warning, not one per event, when the disk fills up mid-game.
    failed_ = true;
    LogWarning(path_ + ": writing the input recording failed; recording stopped");
  }
}

void InputRecorder::Close() {
  // Makes a second call harmless, as the destructor closes again after an explicit Close.
  if (!file_.is_open()) return;
  file_.flush();
  // Stays quiet when Record has already reported a failure.
  if (!file_ && !failed_) LogWarning(path_ + ": flushing the input recording failed");
  file_.close();
}

}  // namespace engine
