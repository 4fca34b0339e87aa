/*
 * Reads an input script into memory and plays it into Input frame by frame. Load takes in the
 * whole file and passes the text to Parse, which turns each non-blank line into one event and
 * stops at the first bad one, so the caller gets either a complete script or an error message.
 * Parse lets through only frames that do not decrease, and QueueDue relies on that order to walk
 * the events with a single cursor.
 */
#include "engine/input/InputScript.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/BoundedJson.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventFormat.hpp"

namespace engine {
namespace {

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string Where(const std::string& sourceName, std::size_t lineNumber) {
  return sourceName + ":" + std::to_string(lineNumber) + ": ";
}

}  // namespace

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  // A folder opens as a stream here and reads as nothing, which would play on with no input.
  std::error_code code;
  // With the error_code overload a missing path gives false instead of throwing, so it falls
  // through to the open below and gets that message.
  if (std::filesystem::is_directory(path, code)) {
    error = path + ": is a folder, not an input script";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot open the input script";
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) {
    error = path + ": cannot read the input script";
    return std::nullopt;
  }
  return Parse(text.str(), path, error);
}

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& sourceName, std::string& error) {
  InputScript script;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline runs to the end of the text; start then lands past the end and
    // the loop stops.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (IsBlank(line)) continue;
    // The JSON reader would stop at a NUL and drop what follows it without a word.
    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
      error = Where(sourceName, lineNumber) + "a NUL byte at column " + std::to_string(nul + 1) +
              "; an input script is text";
      return std::nullopt;
    }
    Json json;
    std::string why;
    if (!ParseBoundedJson(line, json, why)) {
      error = Where(sourceName, lineNumber) + "not valid JSON (" + why + "): " + std::string(line.substr(0, 80));
      return std::nullopt;
    }
    FramedInputEvent event;
    std::string problem;
    if (!InputEventFromJson(json, event, problem)) {
      error = Where(sourceName, lineNumber) + problem;
      return std::nullopt;
    }
    // Equal frames pass, so one frame can hold several events in file order: 3, 3, 5 loads, while
    // 3, 5, 4 fails on its third event.
    if (!script.events_.empty() && event.frame < script.events_.back().frame) {
      error = Where(sourceName, lineNumber) + "frame " + std::to_string(event.frame) + " comes after frame " +
              std::to_string(script.events_.back().frame) + "; frames must not decrease";
      return std::nullopt;
    }
    script.events_.push_back(event);
  }
  return script;
}

// With events at frames 2, 2 and 5, a call for frame 3 queues the first two and leaves next_ at 2.
void InputScript::QueueDue(Input& input, std::uint64_t frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) input.Queue(events_[next_++].event);
}

}  // namespace engine
