#pragma once
// Recorded or hand-written input, played back through the same path SDL events take. The file
// is JSON lines, one event per line stamped with its frame (format in InputEventFormat.hpp);
// blank lines are skipped. Attach it to Input, which queues each event in its frame:
//
//   std::string error;
//   auto script = InputScript::Load(path, error);
//   if (!script) { LogError(error); return 1; }
//   input.AttachScript(std::make_unique<InputScript>(std::move(*script)));
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.hpp"

namespace engine {

class Input;

class InputScript {
 public:
  // Loading; a bad line fails with "file:line: what is wrong"
  static std::optional<InputScript> Load(const std::string& path, std::string& error);
  // `sourceName` stands for the file in messages.
  static std::optional<InputScript> Parse(std::string_view text, const std::string& sourceName, std::string& error);

  // Playing
  // Queues every event stamped with `frame` or earlier that has not been queued yet.
  void QueueDue(Input& input, std::uint64_t frame);
  bool finished() const { return next_ >= events_.size(); }
  void Rewind() { next_ = 0; }

  // Contents
  const std::vector<FramedInputEvent>& events() const { return events_; }

 private:
  std::vector<FramedInputEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace engine
