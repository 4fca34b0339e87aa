#pragma once
// Reading a JSON file that came from outside: every failure becomes one message naming the file,
// and for malformed text the line and column.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/TypeInfo.hpp"

namespace engine {

// Parses `file`; on failure returns false and sets `error` ("<shownName>:3:14: ..."). `shownName`
// is how messages name the file.
bool ReadJsonFile(const std::filesystem::path& file, const std::string& shownName, Json& out, std::string& error);
bool ParseJsonText(std::string_view text, const std::string& shownName, Json& out, std::string& error);

}  // namespace engine
