#pragma once
// Plays the clip of the first state whose boolean parameter is true (else the default state's)
// on the children of its object, blending briefly when the state changes, and fires each clip
// event exactly once per pass of the clip through its time, however big the frame step. An
// event calls the operation of that name on every component of this object that lists one.
//
//   "Animator": {"states": [{"when": "Hit", "clip": "AvatarHit"},
//                           {"when": "Run", "clip": "AvatarRun"},
//                           {"when": "", "clip": "AvatarIdle"}]}
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/render/AnimationClip.hpp"
#include "engine/render/AnimatorState.hpp"

namespace engine {

class Animator : public Component {
 public:
  static void Describe(TypeBuilder<Animator>& type);
  Animator() = default;
  Animator(const Animator& other);

  // Hooks
  void onBegin() override;
  void onFrame() override;

  // Parameters (unknown names read as false)
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // Playback
  // Moves time on by deltaSeconds (times speed); onFrame calls it with the frame time.
  void Advance(float deltaSeconds);
  // Index into states of what plays, or -1.
  int currentState() const { return state_; }
  const AnimationClip* currentClip() const;
  float clipTime() const { return time_; }
  // Forgets the bound children and their rest placement; the next step binds again.
  void Rebind();

  // Fields
  std::vector<AnimatorState> states;
  float crossfade = 0.12f;  // seconds of blending between states
  float speed = 1.0f;

 private:
  struct Target {
    Handle<Object> object;
    Vec3 restPosition{0.0f};
    Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 restScale{1.0f};
  };

  void Bind();
  int ChooseState() const;
  void EnterState(int state);
  // Returns false when an event destroyed this object.
  bool AdvanceCurrent(float deltaSeconds);
  bool FireEvents(const AnimationClip& clip, float from, float to, bool includeEnd);
  bool InvokeOperation(const std::string& operation);
  void SamplePose(int state, float time, std::vector<AnimationClip::Pose>& pose);
  void ApplyPose(bool settle);

  std::vector<std::pair<std::string, bool>> parameters_;
  bool bound_ = false;
  std::vector<Target> targets_;
  std::vector<std::vector<int>> trackTargets_;  // per state: track index -> target index (-1 unbound)
  std::vector<std::vector<AnimationClip::Cursor>> cursors_;  // per state: where each track's last sample fell
  int state_ = -1;
  float time_ = 0.0f;
  bool finished_ = false;
  int fadeState_ = -1;
  float fadeTime_ = 0.0f;
  float fadeElapsed_ = 0.0f;
  std::vector<AnimationClip::Pose> pose_;
  std::vector<AnimationClip::Pose> fadePose_;
  std::vector<std::string> warnedOperations_;
};

}  // namespace engine
