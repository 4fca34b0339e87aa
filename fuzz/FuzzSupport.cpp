/*
 * Gives each fuzz process its own folder on disk or in shared memory, plus file writing and log
 * control. The first ScratchFolder call clears folders left by dead processes, makes one named
 * after this process id and registers its removal at exit; later calls return the same path.
 */
#include "FuzzSupport.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.hpp"

namespace fuzzing {

namespace {

constexpr std::string_view kFolderPrefix = "jy-fuzz-";

// A run that crashed, timed out or was killed never got to remove its folder; its process is gone.
void RemoveFoldersOfEndedRuns(const std::filesystem::path& base) {
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(base, code)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kFolderPrefix)) continue;
    // For "jy-fuzz-1234" this gives 1234. A suffix that is no number gives 0, which the test below
    // must reject, because kill treats zero and negative ids as process groups.
    const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + kFolderPrefix.size()));
    // Signal 0 sends nothing and only asks whether the process exists. Failure with EPERM means it
    // is alive under another user, so only ESRCH lets the folder go.
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove_all(entry.path(), code);
  }
}

std::filesystem::path MakeScratchFolder() {
  std::error_code code;
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path base = std::filesystem::is_directory(shm, code) ? shm : std::filesystem::temp_directory_path();
  RemoveFoldersOfEndedRuns(base);
  std::filesystem::path folder = base / (std::string(kFolderPrefix) + std::to_string(::getpid()));
  // The sweep above skips this process's own id, as it is alive, so a folder left by an earlier
  // process with the same id has to be emptied here.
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
  // Never destroyed: a static path would be destroyed before the exit handler that still reads it.
  static const std::filesystem::path* folder = [] {
    const auto* made = new std::filesystem::path(MakeScratchFolder());
    // Registered only once the folder exists; by the time the handler calls ScratchFolder, the
    // static is set and no new folder is made.
    std::atexit(RemoveScratchFolder);
    return made;
  }();
  return *folder;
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
