#pragma once
// When the guide shows: on every step of the first level; on later levels when something new
// appears (a fruit kind the last level did not order, the shop becoming affordable) or after the
// player has stood idle without progress, until progress is made on the step it explains.
#include <cstdint>

#include "game/guide/NextStep.hpp"

namespace game {

// What counts as getting on: any change in these.
struct PlayProgress {
  std::int32_t fruit = 0;
  std::int32_t bottles = 0;
  std::int32_t dollars = 0;
  std::int32_t ordersOwed = 0;
  std::int32_t backpackLevel = 0;

  friend bool operator==(const PlayProgress&, const PlayProgress&) = default;
};

// Whether going from `before` to `now` is progress on the step itself.
bool IsProgressOn(StepKind step, const PlayProgress& before, const PlayProgress& now);

class GuideSchedule {
 public:
  static constexpr double kIdleSeconds = 6.0;

  // A level begins: `everyStep` keeps the guide on all through it; `somethingNew` shows it now.
  void Start(double time, const PlayProgress& progress, bool everyStep, bool somethingNew);
  // One look at the game, with the step the guide shows at this moment.
  void Update(double time, const PlayProgress& progress, StepKind step, bool upgradeAffordable);

  bool IsShown() const { return everyStep_ || shown_; }

 private:
  bool everyStep_ = false;
  bool shown_ = false;
  bool wasAffordable_ = false;
  double lastProgressAt_ = 0.0;
  PlayProgress last_;
};

}  // namespace game
