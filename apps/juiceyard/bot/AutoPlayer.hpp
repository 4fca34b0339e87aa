#pragma once
// --autoplay: a bot that plays the game as a person would, through the input layer alone. Once
// a frame it looks at the scene (never changing it), picks what to do next, walks there along a
// path round the props with the game-controller stick, stands still where standing still does
// the work, and presses the shop's and the victory window's buttons on the screen. It goes on
// from level to level, telling the run how each one went.
#include <optional>
#include <vector>

#include "game/guide/NextStep.hpp"
#include "InputDriver.hpp"
#include "LevelSurvey.hpp"
#include "PlayReport.hpp"
#include "RouteFollower.hpp"
#include "ScreenButtons.hpp"

namespace engine {
class World;
class Input;
class UiSystem;
}  // namespace engine

namespace juiceyard::bot {

class AutoPlayer {
 public:
  struct Settings {
    // A finger on a phone build, the mouse on a desktop one.
    InputDriver::Pointer pointer = InputDriver::Pointer::Finger;
    // The ten-second progress lines (the level results are always told).
    bool progressLines = true;
    // Levels to finish before asking the run to end; 0 plays on and on.
    int levelsToPlay = 0;
    // Take each step from the game's guide (its target and whether to stand still) rather than
    // choosing it; the bot still finds the way and presses the buttons.
    bool followGuide = false;
  };

  AutoPlayer(engine::World& world, engine::Input& input, const engine::UiSystem& ui, Settings settings,
             PlayReport::Say say);

  // Once a frame, before the world advances: looks at the scene and queues this frame's input.
  void BeforeFrame();

  // Results
  const std::vector<LevelResult>& results() const { return results_; }
  int bottlesThrown() const { return totalThrown_; }
  const NextStep& goal() const { return goal_; }

 private:
  struct Mark {
    StepKind kind;
    int target;
    engine::Vec2 point;
    double until;
  };

  // Levels
  void StartLevel(double time);
  int CurrentLevelNumber() const;
  void Celebrate(const PlaySituation& view, double time);
  // Watching
  void CountThrows(const PlaySituation& view);
  void WatchUpgrades(const PlaySituation& view);
  // Goals
  // Reads the lists not read yet when a new goal is to be chosen.
  void UpdateGoal(PlaySituation& view, game::SituationLists listsRead, double time);
  // The step to take now: the guide's, or the bot's own choice.
  NextStep NextGoal(const PlaySituation& view) const;
  void GiveUp(double time);
  // The places left alone for now, marked on the lists given (the truck and the shop always).
  void ApplyMarks(PlaySituation& view, game::SituationLists lists) const;
  // Walking
  void Pursue(const PlaySituation& view, double time);
  void ActAtPlace(double time);
  void StepOutOfAggroAreas(engine::Vec2 avatar, double time);
  bool IsAtPlace(engine::Vec2 avatar) const;
  std::vector<GoalArea> PlaceAreas() const;
  bool PlanTo(const std::vector<GoalArea>& areas, engine::Vec2 avatar);

  engine::World& world_;
  Settings settings_;
  InputDriver driver_;
  ScreenButtons buttons_;
  PlayReport report_;
  LevelSurvey survey_;
  RouteFollower route_;

  // This frame's reading, kept so that its lists keep their room.
  PlaySituation view_;

  // This level
  int level_ = 0;
  NextStep goal_;
  double goalSince_ = 0.0;
  int stuckCount_ = 0;
  int stepOuts_ = 0;
  bool steppingOut_ = false;
  std::optional<double> standingSince_;
  std::vector<Mark> marks_;
  int thrown_ = 0;
  int lastCarried_ = 0;
  std::optional<double> completedAt_;
  double completedSeconds_ = 0.0;
  bool resultTold_ = false;
  double lastTap_ = -1e9;

  // The whole run
  std::vector<LevelResult> results_;
  int totalThrown_ = 0;
  std::int32_t lastBackpackLevel_ = 0;
  std::int32_t lastDollars_ = 0;
};

}  // namespace juiceyard::bot
