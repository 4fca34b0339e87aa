/*
 * Loads a JSON file into memory and parses it, turning a failure at either step into one message
 * that starts with the shown name. Reading a file ends in the same text parser that callers can
 * use directly, so both word syntax errors alike.
 */
#include "engine/data/JsonFile.hpp"

#include <fstream>
#include <system_error>

#include "engine/core/BoundedJson.hpp"

namespace engine {

namespace {

// nlohmann reports the byte offset of the last character it read (counting from 1).
std::string LineAndColumn(std::string_view text, std::size_t byte) {
  // Turns the 1-based byte into a 0-based index. For the text "{", newline, space, "x" and byte 4,
  // end is 3, the newline sets lineStart to 2, and the result is "2:2". Columns count bytes, not
  // characters.
  const std::size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return std::to_string(line) + ":" + std::to_string(end - lineStart + 1);
}

}  // namespace

bool ParseJsonText(std::string_view text, const std::string& shownName, Json& out, std::string& error) {
  std::string why;
  std::size_t byte = 0;
  if (ParseBoundedJson(text, out, why, &byte)) return true;
  error = shownName + (byte > 0 ? ":" + LineAndColumn(text, byte) : std::string()) + ": malformed JSON: " + why;
  return false;
}

bool ReadJsonFile(const std::filesystem::path& file, const std::string& shownName, Json& out, std::string& error) {
  std::error_code code;
  if (!std::filesystem::is_regular_file(file, code)) {
    error = shownName + ": file not found";
    return false;
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    error = shownName + ": cannot be read";
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, code);
  if (code) {
    error = shownName + ": cannot be read (" + code.message() + ")";
    return false;
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  stream.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Keeps just the bytes that arrived: if the file shrank after its size was taken, the leftover
  // zero bytes would otherwise reach the parser.
  text.resize(static_cast<std::size_t>(stream.gcount()));
  return ParseJsonText(text, shownName, out, error);
}

}  // namespace engine
