#pragma once
// The guide on the overlay: what to do next, shown as one line of text at the top, a marker
// bobbing over the target and an arrow beside the avatar pointing at it (the edge arrow takes
// over when the target is off the screen). The step is the game's own choice, read a few times
// a second; it is worked out whether or not the guide shows, so anyone may follow it.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/guide/GuideSchedule.hpp"
#include "game/guide/NextStep.hpp"
#include "game/guide/SituationReader.hpp"

namespace game {

class Guide : public engine::Component {
 public:
  // Hooks
  void onCreate() override;
  void onFrame() override;
  // After the camera has followed the avatar.
  void onLateFrame() override;

  // Queries
  const NextStep& step() const { return step_; }
  // Whether the guide shows and has a place to point at.
  bool IsPointing() const { return shown && hasTarget; }

  static inline engine::Handle<Guide> singleton;

  // Set in the scene
  engine::Handle<engine::Object> panel;
  engine::Handle<engine::Text> label;
  engine::Handle<engine::Image> marker;
  engine::Handle<engine::Image> heading;
  float readInterval = 0.25f;
  // How far from the avatar, in canvas units, the heading arrow sits.
  float headingRadius = 120.0f;

  // The step as shown (read by the dump)
  StepKind stepKind = StepKind::Wait;
  engine::Handle<engine::Object> target;
  engine::Vec3 targetPosition{0.0f};
  bool hasTarget = false;
  std::string text;
  bool shown = false;

  static void Describe(engine::TypeBuilder<Guide>& type);

 private:
  void StartLevel();
  void ReadStep();
  EFruitType KindOf(const NextStep& step, const PlaySituation& situation) const;
  PlayProgress ProgressOf(const PlaySituation& situation) const;
  void Show(bool visible);
  void PlaceMarks();
  void HideMarks();

  SituationReader reader_;
  // The last reading, kept so that its lists keep their room.
  PlaySituation situation_;
  GuideSchedule schedule_;
  NextStep step_;
  double nextReadAt_ = 0.0;
};

}  // namespace game
