#pragma once
// What every fuzz target shares: a private scratch folder per process and a silent log, so a
// run prints only what libFuzzer reports.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzzing {

// A fresh folder for this process, removed at exit; on /dev/shm when there is one, so the
// targets that read files never wait for a disk.
const std::filesystem::path& ScratchFolder();

// Writes the bytes as the whole file, creating its folder.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// Drops every log line; readers warn about each bad input and the warnings are not findings.
// With JY_FUZZ_VERBOSE set (when replaying one input) the lines go to stderr instead.
void SilenceLog();
bool IsVerbose();

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing
