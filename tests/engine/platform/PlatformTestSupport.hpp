#pragma once
// Scratch folders, captured warnings and file helpers shared by the platform tests.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

namespace engine::test {

// A fresh folder per test, removed afterwards; its path holds the process id so parallel
// ctest runs never share one.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("jy-platform-") + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    if (info) name += std::string("-") + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code code;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, code);
    std::filesystem::remove_all(path, code);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::filesystem::path path;
};

// Collects warnings (from any thread) while alive, then restores the previous sink.
class LogCapture {
 public:
  LogCapture() {
    previous = SetLogSink([this](LogLevel level, std::string_view message) {
      if (level != LogLevel::Warning) return;
      std::lock_guard lock(mutex);
      warnings.emplace_back(message);
    });
  }
  ~LogCapture() { SetLogSink(std::move(previous)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Warnings() {
    std::lock_guard lock(mutex);
    return warnings;
  }

 private:
  LogSink previous;
  std::mutex mutex;
  std::vector<std::string> warnings;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::set<std::string> FileNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

}  // namespace engine::test
