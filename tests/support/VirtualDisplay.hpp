#pragma once
// Makes sure there is an X server for window tests: the one DISPLAY names, or else a private
// Xvfb started here (it picks a free display number itself) and stopped when the process ends.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace engine::test {

class VirtualDisplay {
 public:
  static VirtualDisplay& Ensure() {
    static VirtualDisplay display;
    return display;
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }

  bool available() const { return available_; }
  // Why there is no display, for the skip message.
  const std::string& reason() const { return reason_; }

 private:
  VirtualDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
      available_ = true;
      return;
    }
    Start();
  }

  void Start() {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
      reason_ = "DISPLAY is unset and no pipe for Xvfb could be made";
      return;
    }
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      // However the test process ends (a crash, an _exit), its Xvfb ends with it.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(0);
      ::close(pipeFds[0]);
      const int quiet = ::open("/dev/null", O_WRONLY);
      if (quiet >= 0) {
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
      }
      const std::string fd = std::to_string(pipeFds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (pid_ < 0) {
      ::close(pipeFds[0]);
      reason_ = "DISPLAY is unset and Xvfb could not be started (fork failed)";
      return;
    }
    const std::string number = ReadDisplayNumber(pipeFds[0]);
    ::close(pipeFds[0]);
    if (number.empty()) {
      reason_ = "DISPLAY is unset and Xvfb is not installed or did not start";
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    available_ = true;
  }

  // Xvfb writes its display number and a newline once it accepts connections.
  static std::string ReadDisplayNumber(int fd) {
    std::string number;
    pollfd waiting{fd, POLLIN, 0};
    while (::poll(&waiting, 1, 10000) > 0) {
      char c = 0;
      if (::read(fd, &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    return number;
  }

  pid_t pid_ = -1;
  bool available_ = false;
  std::string reason_;
};

}  // namespace engine::test
