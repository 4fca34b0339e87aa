#pragma once
// The one argument every asset generator takes: the folder to write into, made if missing.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/Log.hpp"

namespace tools {

// The folder, or nullopt after printing why (exitCode then says 2 for usage, 1 for the folder).
inline std::optional<std::filesystem::path> OutputFolder(int argc, char** argv, const std::string& toolName,
                                                         int& exitCode) {
  if (argc != 2) {
    engine::LogError("usage: " + toolName + " OUTDIR");
    exitCode = 2;
    return std::nullopt;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    engine::LogError("cannot create " + folder.string() + ": " + error.message());
    exitCode = 1;
    return std::nullopt;
  }
  return folder;
}

}  // namespace tools
