#include "engine/core/BoundedJson.hpp"

namespace engine {

std::size_t FindTooDeepNesting(std::string_view text, int maxDepth, bool comments) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // A string runs to the next quote that no backslash escapes.
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
    } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      i = text.find('\n', i);
      if (i == std::string_view::npos) break;
    } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i = text.find("*/", i + 2);
      if (i == std::string_view::npos) break;
      ++i;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      // Unbalanced closers are the parser's to report; they never lower the count below zero.
      if (depth > 0) --depth;
    }
  }
  return std::string_view::npos;
}

std::string TooDeepReason(int maxDepth) { return "nested deeper than " + std::to_string(maxDepth) + " levels"; }

std::string ParseErrorReason(const std::string& what) {
  const std::size_t at = what.find("parse error");
  if (at == std::string::npos) return what;
  const std::size_t colon = what.find(": ", at);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace engine
