#pragma once
// Parsing JSON that comes from outside the program (the data folder, assets, scripts). nlohmann's
// parser keeps its own stack, but copying, comparing and dumping a value recurse once per level
// of nesting, as do the engine's walks over scenes, so text nested deeper than kMaxJsonDepth is
// refused before it is parsed: a hostile file becomes a clear error instead of a stack overflow.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Far beyond what a scene, prefab or profile needs (the shipped assets nest 15 levels at most).
inline constexpr int kMaxJsonDepth = 128;

// Byte offset of the '[' or '{' that opens level maxDepth + 1, or npos when none does. Brackets
// inside strings (and, with `comments`, inside // and /* */ comments) do not count; the text need
// not be valid JSON.
std::size_t FindTooDeepNesting(std::string_view text, int maxDepth = kMaxJsonDepth, bool comments = false);

// "nested deeper than 128 levels".
std::string TooDeepReason(int maxDepth = kMaxJsonDepth);

// nlohmann's message without its "[json.exception.parse_error.101] parse error at line 1, column 3: "
// lead-in, which repeats what a caller says better.
std::string ParseErrorReason(const std::string& what);

// Parses outside text into `out` (any nlohmann::basic_json). On failure returns false with `why`
// and, when given, the byte offset the failure concerns, counting from 1 as nlohmann does (0 when
// unknown).
template <class J>
bool ParseBoundedJson(std::string_view text, J& out, std::string& why, std::size_t* byte = nullptr,
                      bool comments = false) {
  if (const std::size_t deep = FindTooDeepNesting(text, kMaxJsonDepth, comments); deep != std::string_view::npos) {
    why = TooDeepReason();
    if (byte) *byte = deep + 1;
    return false;
  }
  try {
    out = J::parse(text.begin(), text.end(), nullptr, true, comments);
    return true;
  } catch (const typename J::parse_error& failure) {
    why = ParseErrorReason(failure.what());
    if (byte) *byte = failure.byte;
  } catch (const typename J::exception& failure) {
    why = failure.what();
    if (byte) *byte = 0;
  }
  return false;
}

}  // namespace engine
