/*
 * Plays keyframed clips on an object's children, one state at a time, while the state just left
 * fades out. An Advance binds if needed, picks a state from the boolean parameters, moves the
 * clock and fires the events it passes, moves the fade clock, then writes the blended pose.
 * Binding must come first: it records the rest placements that poses are offsets from and sizes
 * the per-state tables that sampling indexes. Event operations run other components' code, so a
 * false result travels up from InvokeOperation to end the step once the object is destroyed.
 */
#include "engine/render/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace engine {

namespace {
// A frame step spanning more passes than this (a stalled debugger) skips the surplus events.
constexpr int kMaxPassesPerStep = 1000;

AnimationClip::Pose Blend(const AnimationClip::Pose& from, const AnimationClip::Pose& to, float weight) {
  return {glm::mix(from.position, to.position, weight), Slerp(from.rotation, to.rotation, weight),
          glm::mix(from.scale, to.scale, weight)};
}

// Where a clip's clock stands after `step` more seconds, ignoring events.
float MoveClock(const AnimationClip& clip, float time, float step) {
  const float length = clip.length();
  // An empty clip stays at 0; fmod by zero would give NaN.
  if (length <= 0.0f) return 0.0f;
  if (!clip.loop()) return std::min(time + step, length);
  // At 0.40 in a clip of length 0.45, a step of 0.10 lands on 0.05.
  return std::fmod(time + step, length);
}
}  // namespace

void Animator::Describe(TypeBuilder<Animator>& type) {
  type.Name("Animator");
  type.Field("states", &Animator::states);
  type.Field("crossfade", &Animator::crossfade);
  type.Field("speed", &Animator::speed);
}

// A copy plays from the start with its own parameters and binds to its own children.
Animator::Animator(const Animator& other)
    : Component(other), states(other.states), crossfade(other.crossfade), speed(other.speed) {}

// Binding waits for onBegin so the rest placement is the one the scene or spawner set up.
void Animator::onBegin() {
  if (!bound_) Bind();
}

void Animator::onFrame() { Advance(world().time().deltaTime); }

// A value holds until it is set again. When an event operation calls this, the new value counts
// from the next Advance, since the current one has already chosen its state.
void Animator::SetBool(std::string_view name, bool value) {
  for (auto& [parameter, current] : parameters_) {
    if (parameter == name) {
      current = value;
      return;
    }
  }
  parameters_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& [parameter, value] : parameters_) {
    if (parameter == name) return value;
  }
  return false;
}

const AnimationClip* Animator::currentClip() const {
  return state_ >= 0 && state_ < static_cast<int>(states.size()) ? states[state_].clip.get() : nullptr;
}

// The state and its clock are kept. The next Bind takes the local placement the children have at
// that moment as their rest.
void Animator::Rebind() {
  bound_ = false;
  targets_.clear();
  trackTargets_.clear();
  cursors_.clear();
}

void Animator::Advance(float deltaSeconds) {
  if (!bound_) Bind();
  // A negative speed is held at zero, so clips pause instead of running backwards and event ranges
  // stay in order.
  const float step = std::max(deltaSeconds * speed, 0.0f);
  const int chosen = ChooseState();
  // Leaving every state returns the children to rest once, then leaves them alone.
  bool settle = false;
  if (chosen != state_) {
    EnterState(chosen);
    settle = true;
  }
  // False means an event destroyed this object, so nothing more is done with it.
  if (state_ >= 0 && !AdvanceCurrent(step)) return;
  if (fadeState_ >= 0) {
    fadeElapsed_ += step;
    if (const AnimationClip* fading = states[fadeState_].clip.get()) fadeTime_ = MoveClock(*fading, fadeTime_, step);
    // Ending the fade before ApplyPose also keeps its division by crossfade valid, even when the
    // field is set to 0 midway.
    if (fadeElapsed_ >= crossfade) {
      fadeState_ = -1;
      settle = true;
    }
  }
  ApplyPose(settle);
}

void Animator::Bind() {
  bound_ = true;
  targets_.clear();
  trackTargets_.assign(states.size(), {});
  cursors_.assign(states.size(), {});
  for (std::size_t s = 0; s < states.size(); ++s) {
    const AnimationClip* clip = states[s].clip.get();
    if (!clip) continue;
    for (const AnimationClip::Track& track : clip->tracks()) {
      Object* target = object().Find(track.path);
      if (!target) {
        LogWarning("Animator on \"" + object().Path() + "\": clip \"" + clip->name() + "\" moves \"" + track.path +
                   "\", which is not below this object");
        // The placeholder keeps this list index for index with the clip's tracks.
        trackTargets_[s].push_back(-1);
        continue;
      }
      // States often move the same child; sharing one target records its rest placement once and
      // lets their poses blend by index.
      auto known = std::find_if(targets_.begin(), targets_.end(),
                                [&](const Target& existing) { return existing.object.get() == target; });
      if (known == targets_.end()) {
        const Transform& t = target->transform();
        targets_.push_back({Handle<Object>(target), t.localPosition(), t.localRotation(), t.localScale()});
        known = targets_.end() - 1;
      }
      trackTargets_[s].push_back(static_cast<int>(known - targets_.begin()));
    }
    cursors_[s].resize(trackTargets_[s].size());
  }
  pose_.assign(targets_.size(), {});
  fadePose_.assign(targets_.size(), {});
}

// List order is priority: with "Hit" listed before "Run" and both true, "Hit" wins. The first
// state with an empty name is used only when no parameter is true, wherever it stands; -1 means
// nothing plays.
int Animator::ChooseState() const {
  int fallback = -1;
  for (std::size_t s = 0; s < states.size(); ++s) {
    if (states[s].when.empty()) {
      if (fallback < 0) fallback = static_cast<int>(s);
    } else if (GetBool(states[s].when)) {
      return static_cast<int>(s);
    }
  }
  return fallback;
}

void Animator::EnterState(int state) {
  // Two states blend at most, so a change during a fade drops the older one. Entering -1 fades
  // towards rest.
  if (state_ >= 0 && crossfade > 0.0f) {
    fadeState_ = state_;
    fadeTime_ = time_;
    fadeElapsed_ = 0.0f;
  } else {
    fadeState_ = -1;
  }
  state_ = state;
  time_ = 0.0f;
  finished_ = false;
}

// Events fire over [from, to) of each pass, so the end of one pass and the start of the next
// never both claim the same moment; a clip that does not loop also fires those at its end.
bool Animator::AdvanceCurrent(float step) {
  const AnimationClip* clip = states[state_].clip.get();
  if (!clip || finished_) return true;
  const float length = clip->length();
  if (length <= 0.0f) {
    // Set even for a looping clip, so events at time 0 fire once per entry into the state.
    finished_ = true;
    return FireEvents(*clip, 0.0f, 0.0f, true);
  }
  if (!clip->loop()) {
    const bool reachesEnd = time_ + step >= length;
    const float to = reachesEnd ? length : time_ + step;
    const float from = time_;
    // Clock and flag move before the events fire, so an operation that reads clipTime() sees the
    // end of the step.
    time_ = to;
    finished_ = reachesEnd;
    return FireEvents(*clip, from, to, reachesEnd);
  }
  float from = time_;
  float to = time_ + step;
  int passes = 0;
  // From 0.40 in a 0.45 loop, a step of 0.10 fires [0.40, 0.45) here and [0, 0.05) after the loop.
  while (to >= length) {
    if (++passes > kMaxPassesPerStep) {
      to = std::fmod(to, length);
      break;
    }
    if (!FireEvents(*clip, from, length, false)) return false;
    to -= length;
    from = 0.0f;
  }
  time_ = to;
  return FireEvents(*clip, from, to, false);
}

bool Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeEnd) {
  for (const AnimationClip::Event& event : clip.events()) {
    if (event.time < from) continue;
    // Stopping early relies on the events being sorted by time.
    if (event.time > to || (event.time == to && !includeEnd)) break;
    if (!InvokeOperation(event.operation)) return false;
  }
  return true;
}

bool Animator::InvokeOperation(const std::string& operation) {
  bool found = false;
  // By index: an operation may add components to this object.
  for (std::size_t i = 0; i < object().components().size(); ++i) {
    Component& component = *object().components()[i];
    const OperationInfo* info = component.type().FindOperation(operation);
    if (!info) continue;
    found = true;
    world().RunHook(component, operation + " (a clip event)", [&] { info->invoke(component); });
    if (object().IsDestroyed()) return false;
  }
  if (!found && std::find(warnedOperations_.begin(), warnedOperations_.end(), operation) == warnedOperations_.end()) {
    warnedOperations_.push_back(operation);
    LogWarning("Animator on \"" + object().Path() + "\": clip event \"" + operation +
               "\" matches no operation of this object's components");
  }
  return true;
}

void Animator::SamplePose(int state, float time, std::vector<AnimationClip::Pose>& pose) {
  // A default pose is no offset, so children this state does not move go to rest, and state -1
  // rests them all.
  std::fill(pose.begin(), pose.end(), AnimationClip::Pose{});
  if (state < 0) return;
  const AnimationClip* clip = states[state].clip.get();
  if (!clip) return;
  const std::vector<int>& targetOf = trackTargets_[state];
  std::vector<AnimationClip::Cursor>& cursors = cursors_[state];
  for (std::size_t track = 0; track < targetOf.size(); ++track) {
    if (targetOf[track] >= 0) pose[targetOf[track]] = clip->SampleTrack(track, time, cursors[track]);
  }
}

void Animator::ApplyPose(bool settle) {
  // Empty targets also cover an event operation that called Rebind during this step, when the
  // per-state tables are cleared.
  if (targets_.empty() || (state_ < 0 && fadeState_ < 0 && !settle)) return;
  SamplePose(state_, time_, pose_);
  if (fadeState_ >= 0) {
    SamplePose(fadeState_, fadeTime_, fadePose_);
    // With a crossfade of 0.12 and 0.03 elapsed, the weight is 0.25: a quarter of the new state.
    const float weight = std::clamp(fadeElapsed_ / crossfade, 0.0f, 1.0f);
    for (std::size_t i = 0; i < pose_.size(); ++i) pose_[i] = Blend(fadePose_[i], pose_[i], weight);
  }
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    Object* target = targets_[i].object.get();
    if (!target) continue;
    const Target& rest = targets_[i];
    // Built from the rest placement, not the current one, so offsets do not add up from frame to
    // frame.
    target->transform().SetLocal(rest.restPosition + pose_[i].position, rest.restRotation * pose_[i].rotation,
                                 rest.restScale * pose_[i].scale);
  }
}

}  // namespace engine
