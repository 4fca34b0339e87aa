/*
 * Gives a test its own directory under the system temp path, made by the constructor and deleted
 * by the destructor.
 */
#pragma once
// A fresh folder for one test, removed (with anything made read-only inside) afterwards.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace testsupport {

class TempFolder {
 public:
  explicit TempFolder(const std::string& label = "test") {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("jy-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids come round again, so clear whatever an earlier, interrupted run left under the
    // same name.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    // With an error code, a failed cleanup cannot throw out of the destructor and end the test
    // program.
    std::error_code code;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, code);
    std::filesystem::remove_all(path, code);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::filesystem::path path;
};

}  // namespace testsupport
