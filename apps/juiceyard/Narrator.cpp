/*
 * Reports changes by comparing the services with what was seen at the last call. AfterFrame
 * announces a new active scene, reads the statistics events that arrived since, then checks on the
 * first save. Each line is flushed at once, so it shows even when output goes to a pipe.
 */
#include "Narrator.hpp"

#include <algorithm>
#include <cstdio>

namespace juiceyard {

void Narrator::Say(const std::string& line) const { std::printf("juiceyard: %s\n", line.c_str()); std::fflush(stdout); }

void Narrator::AfterFrame() {
  const std::string scene = services_.scenes.activeSceneName();
  if (scene != lastScene_) {
    lastScene_ = scene;
    Say("scene \"" + scene + "\" loaded");
  }
  const auto& events = services_.statistics.Sent();
  const std::uint64_t sent = services_.statistics.sentCount();
  // Events are numbered from the start of the run: with 120 sent and 100 kept, the first kept is
  // number 20, at index 0.
  const std::uint64_t firstKept = sent - events.size();
  // Events that left the kept window before this frame are passed over.
  eventsSeen_ = std::max(eventsSeen_, firstKept);
  for (; eventsSeen_ < sent; ++eventsSeen_) {
    const auto& event = events[static_cast<std::size_t>(eventsSeen_ - firstKept)];
    const std::string name = event.value("event", "");
    const auto& args = event.contains("args") ? event["args"] : event;
    if (name == "game_started") {
      Say("level " + args.value("level", "?") + " started");
    } else if (name == "game_finished") {
      Say("level " + args.value("level", "?") + " completed, score " + args.value("score", engine::Json(0)).dump());
    }
  }
  TellFirstSave();
}

void Narrator::FinishFirstSave() {
  if (firstSaveTold_ || services_.preferences.saveCount() == 0) return;
  // Without this flush, a write still under way would make TellFirstSave return without a word.
  services_.preferences.Flush();
  TellFirstSave();
}

// Told once the first save is on disk or has failed: saving happens off the frame.
void Narrator::TellFirstSave() {
  const engine::PreferenceStore& preferences = services_.preferences;
  if (firstSaveTold_ || preferences.saveCount() == 0 || preferences.IsWriting()) return;
  firstSaveTold_ = true;
  const std::string file = preferences.FilePath().string();
  Say(preferences.IsSavedToDisk() ? "profile saved to " + file + " (then every second)" : "profile not saved to " + file);
}

}  // namespace juiceyard
