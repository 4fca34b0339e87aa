#pragma once
// Prints what happened during a run: scenes loaded, levels started and completed, saves. The
// game itself keeps no log; this watches the services from outside, once a frame.
#include <cstddef>
#include <cstdint>
#include <string>

#include "GameServices.hpp"

namespace juiceyard {

class Narrator {
 public:
  explicit Narrator(GameServices& services) : services_(services) {}
  void AfterFrame();
  void Say(const std::string& line) const;
  // At the end of a run: waits for a first save still being written, so it is told before the last line.
  void FinishFirstSave();

 private:
  void TellFirstSave();

  GameServices& services_;
  std::string lastScene_;
  std::uint64_t eventsSeen_ = 0;
  bool firstSaveTold_ = false;
};

}  // namespace juiceyard
