#pragma once
// Scratch folders, captured warnings and file helpers shared by the platform tests.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

#include "TempFolder.hpp"
#include "LogCapture.hpp"

namespace engine::test {

using testsupport::TempFolder;
using testsupport::LogCapture;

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

// Opens the other end of a FIFO while the code under test is still stuck on it after a few
// seconds, so a test of a hang fails instead of hanging the suite.
class FifoUnblocker {
 public:
  explicit FifoUnblocker(std::filesystem::path fifo) : fifo_(std::move(fifo)) {
    // A writer released this way meets a FIFO without a reader; that must fail, not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    thread_ = std::thread([this] { Watch(); });
  }
  ~FifoUnblocker() { Finish(); }
  FifoUnblocker(const FifoUnblocker&) = delete;
  FifoUnblocker& operator=(const FifoUnblocker&) = delete;

  // Called once the code under test has returned; true when it had to be released.
  bool Finish() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    return released_;
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    auto wait = std::chrono::seconds(5);
    while (!changed_.wait_for(lock, wait, [this] { return finished_; })) {
      released_ = true;
      const int fd = ::open(fifo_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
      wait = std::chrono::seconds(1);
    }
  }

  std::filesystem::path fifo_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool finished_ = false;
  bool released_ = false;
  std::thread thread_;
};

}  // namespace engine::test
