#include "FuzzSupport.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.hpp"

namespace fuzzing {

namespace {

std::filesystem::path MakeScratchFolder() {
  std::error_code code;
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path base = std::filesystem::is_directory(shm, code) ? shm : std::filesystem::temp_directory_path();
  std::filesystem::path folder = base / ("jy-fuzz-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder, code);
  std::filesystem::create_directories(folder);
  return folder;
}

void RemoveScratchFolder() {
  std::error_code code;
  std::filesystem::remove_all(ScratchFolder(), code);
}

}  // namespace

const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made = MakeScratchFolder();
    std::atexit(RemoveScratchFolder);
    return made;
  }();
  return folder;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool IsVerbose() {
  static const bool verbose = std::getenv("JY_FUZZ_VERBOSE") != nullptr;
  return verbose;
}

void SilenceLog() {
  if (!IsVerbose()) engine::SetLogSink([](engine::LogLevel, std::string_view) {});
}

}  // namespace fuzzing
