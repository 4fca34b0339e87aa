#pragma once
// Collects the warnings logged (from any thread) while alive, then restores the previous sink.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"

namespace testsupport {

class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::SetLogSink([this](engine::LogLevel level, std::string_view message) {
      if (level != engine::LogLevel::Warning) return;
      std::lock_guard lock(mutex_);
      warnings_.emplace_back(message);
    });
  }
  ~LogCapture() { engine::SetLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Warnings() {
    std::lock_guard lock(mutex_);
    return warnings_;
  }

 private:
  engine::LogSink previous_;
  std::mutex mutex_;
  std::vector<std::string> warnings_;
};

}  // namespace testsupport
