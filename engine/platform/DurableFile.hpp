#pragma once
// Replacing a file so that a crash or power cut leaves either the old or the new bytes, never a
// torn mix: write a sibling temporary file, fsync it, rename it over the target, fsync the folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The sibling the new bytes are staged in; it lives in the same folder so rename stays atomic.
std::filesystem::path DurableTempPath(const std::filesystem::path& file);

// A link is written through to its target; a missing folder is made again; anything but a
// regular file at the target is refused. On failure the target is untouched, the temporary file
// is removed and *error says which step failed and why.
bool WriteFileDurably(const std::filesystem::path& file, std::string_view bytes, std::string* error);

}  // namespace engine
