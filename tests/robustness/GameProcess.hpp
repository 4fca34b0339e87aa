#pragma once
// The game binary started as a player would start it, for tests that kill it, fill its disk or
// watch its memory from outside.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "StoredProfile.hpp"

namespace robustness {

namespace fs = std::filesystem;

// How a run ended, and the most memory it ever held.
struct Ended {
  bool killed = false;
  int exitCode = -1;
  long peakKilobytes = 0;
};

class GameProcess {
 public:
  // Starts the game with the options after the binary; its output goes to outputFd (both
  // streams), which the child takes over.
  GameProcess(const std::vector<std::string>& arguments, int outputFd) {
    std::vector<std::string> all{JY_GAME_BINARY};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid = ::fork();
    if (pid == 0) {
      ::dup2(outputFd, STDOUT_FILENO);
      ::dup2(outputFd, STDERR_FILENO);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~GameProcess() {
    if (running()) {
      Kill();
      Wait();
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return pid > 0; }
  bool running() const { return pid > 0 && !ended; }
  pid_t id() const { return pid; }

  void Kill() const { ::kill(pid, SIGKILL); }

  Ended Wait() {
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    return Reaped(status, usage);
  }

  // Like Wait, but nullopt (the game still running) once the timeout has passed.
  std::optional<Ended> WaitAtMost(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      int status = 0;
      rusage usage{};
      const pid_t got = ::wait4(pid, &status, WNOHANG, &usage);
      if (got == pid) return Reaped(status, usage);
      if ((got < 0 && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

 private:
  Ended Reaped(int status, const rusage& usage) {
    ended = true;
    Ended result;
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakKilobytes = usage.ru_maxrss;
    return result;
  }

  pid_t pid = -1;
  bool ended = false;
};

// The usual options of a headless run on the repository's assets.
inline std::vector<std::string> HeadlessOptions(const fs::path& dataDir) {
  return {"--headless", "--data-dir", dataDir.string(), "--assets", JY_ASSETS_DIR};
}

inline std::optional<std::string> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// The profile in prefs.json bytes; empty, with the reason, when the bytes are not a whole
// preferences file holding a whole profile document.
inline std::optional<nlohmann::json> StoredProfile(const std::string& bytes, std::string* why) {
  const auto fail = [why](std::string reason) {
    *why = std::move(reason);
    return std::optional<nlohmann::json>{};
  };
  const auto prefs = nlohmann::json::parse(bytes, nullptr, false);
  if (prefs.is_discarded() || !prefs.is_object()) return fail("prefs.json is not a JSON object");
  // The store writes its document in one layout; bytes cut short or mixed from two saves differ.
  if (prefs.dump(2) + "\n" != bytes) return fail("prefs.json is not laid out as the store writes it");
  const std::optional<nlohmann::ordered_json> profile = testsupport::ProfileIn(bytes, why);
  if (!profile) return std::nullopt;
  for (const char* field : {"level", "dollars", "gamesPlayed", "activeSkin", "settings", "skins", "backpackLevel",
                            "maxBackpackLevel"}) {
    if (!profile->contains(field)) return fail(std::string("the stored profile has no \"") + field + "\"");
  }
  return nlohmann::json(*profile);
}

// Names in the folder that start with prefix (files set aside, temporary files).
inline std::vector<std::string> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code code;
  for (const auto& entry : fs::directory_iterator(folder, code)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

// An environment variable as a count, or fallback when unset or not a number.
inline int CountFromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == '\0' && value > 0 && value < 1000000 ? static_cast<int>(value) : fallback;
}

}  // namespace robustness
