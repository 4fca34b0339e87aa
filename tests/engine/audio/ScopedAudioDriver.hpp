#pragma once
// Chooses SDL's audio driver for one test (the dummy one pulls from the mixer on its own thread,
// as a sound card would) and puts the previous choice back afterwards.
#include <cstdlib>
#include <string>

namespace engine::test {

class ScopedAudioDriver {
 public:
  explicit ScopedAudioDriver(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
    ::setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~ScopedAudioDriver() {
    if (previous_.empty()) {
      ::unsetenv("SDL_AUDIODRIVER");
    } else {
      ::setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    }
  }
  ScopedAudioDriver(const ScopedAudioDriver&) = delete;
  ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;

 private:
  std::string previous_;
};

}  // namespace engine::test
