/*
 * Turns a JSON description into an animation clip and samples its tracks at a given time. Parse
 * reads the tracks and events, settles the length, and wraps looping events into it; the first
 * error ends the parse with a message naming the place. Sampling relies on the time order that
 * ReadKeys enforces. It blends between neighbouring keys, and a caller's Cursor carries the last
 * key positions and the last computed turn from one sample to the next.
 */
#include "engine/render/AnimationClip.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

bool ReadKeys(const Json& json, const std::string& where, std::vector<AnimationClip::Key>& keys, std::string& error) {
  if (!json.is_array()) {
    error = where + ": expected a list of keys [time, x, y, z]";
    return false;
  }
  for (std::size_t i = 0; i < json.size(); ++i) {
    const Json& key = json[i];
    const bool shapeOk = key.is_array() && key.size() == 4 &&
                         std::all_of(key.begin(), key.end(), [](const Json& v) { return v.is_number(); });
    if (!shapeOk) {
      error = where + "[" + std::to_string(i) + "]: expected [time, x, y, z]";
      return false;
    }
    AnimationClip::Key parsed{key[0].get<float>(), {key[1].get<float>(), key[2].get<float>(), key[3].get<float>()}};
    // Compared after narrowing to float, the form sampling uses. Equal times pass, which allows a
    // sudden jump between two values.
    if (!keys.empty() && parsed.time < keys.back().time) {
      error = where + "[" + std::to_string(i) + "]: keys must be in time order";
      return false;
    }
    keys.push_back(parsed);
  }
  return true;
}

bool ReadTrack(const Json& json, const std::string& where, AnimationClip::Track& track, std::string& error) {
  if (!json.is_object()) {
    error = where + ": expected {\"path\": ..., \"position\"/\"rotation\"/\"scale\": [...]}";
    return false;
  }
  for (const auto& [key, value] : json.items()) {
    if (key == "path") {
      if (!value.is_string()) {
        error = where + ".path: expected a text";
        return false;
      }
      track.path = value.get<std::string>();
    } else if (key == "position" || key == "rotation" || key == "scale") {
      // A channel that is not named keeps an empty list, for which SampleTrack supplies a neutral
      // value.
      auto& keys = key == "position" ? track.position : key == "rotation" ? track.rotation : track.scale;
      if (!ReadKeys(value, where + "." + key, keys, error)) return false;
    } else {
      error = where + ": unknown field \"" + key + "\"";
      return false;
    }
  }
  return true;
}

bool ReadEvent(const Json& json, const std::string& where, AnimationClip::Event& event, std::string& error) {
  // The contains checks must come before the lookups, because reading a missing key of a const
  // object is undefined. The size check then rejects any additional field.
  if (!json.is_object() || !json.contains("time") || !json["time"].is_number() || !json.contains("operation") ||
      !json["operation"].is_string() || json.size() != 2) {
    error = where + ": expected {\"time\": seconds, \"operation\": name}";
    return false;
  }
  event.time = json["time"].get<float>();
  event.operation = json["operation"].get<std::string>();
  return true;
}

// Only the last key of each list is looked at, which is enough because the lists are in time
// order. A track without keys gives 0.
float LastTime(const AnimationClip::Track& track) {
  float last = 0.0f;
  for (const auto* keys : {&track.position, &track.rotation, &track.scale}) {
    if (!keys->empty()) last = std::max(last, keys->back().time);
  }
  return last;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {}

void AnimationClip::AddEvent(float time, std::string operation) {
  Event event{time, std::move(operation)};
  // The upper bound places a new event after those of the same time, so they keep the order in
  // which they were added.
  auto at = std::upper_bound(events_.begin(), events_.end(), time, [](float t, const Event& e) { return t < e.time; });
  events_.insert(at, std::move(event));
  WrapLoopEvents();
}

// Brings events at or past the end of a looping clip back inside it: with length 2, an event at
// 2.5 moves to 0.5 and one at exactly 2 moves to 0. The length check also keeps fmod from dividing
// by zero.
void AnimationClip::WrapLoopEvents() {
  if (!loop_ || length_ <= 0.0f) return;
  bool moved = false;
  for (Event& event : events_) {
    if (event.time < length_) continue;
    event.time = std::fmod(event.time, length_);
    moved = true;
  }
  // Wrapping can break the time order that AddEvent's binary search needs. The stable sort leaves
  // an event already at 0 ahead of one wrapped to 0.
  if (moved) std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(const Json& json, const std::string& name,
                                                    const std::string& fileLabel, std::string& error) {
  if (!json.is_object()) {
    error = fileLabel + ": expected an object with \"tracks\"";
    return nullptr;
  }
  // The length of -1 means "not stated yet" and keeps AddEvent from wrapping until a real one is
  // known. A stated length must be above 0, so the two cannot be confused.
  auto clip = std::make_shared<AnimationClip>(name, -1.0f, true);
  for (const auto& [key, value] : json.items()) {
    if (key == "length") {
      if (!value.is_number() || value.get<float>() <= 0.0f) {
        error = fileLabel + ": length: expected a number of seconds above 0";
        return nullptr;
      }
      clip->length_ = value.get<float>();
    } else if (key == "loop") {
      if (!value.is_boolean()) {
        error = fileLabel + ": loop: expected true or false";
        return nullptr;
      }
      clip->loop_ = value.get<bool>();
    } else if (key == "tracks" || key == "events") {
      if (!value.is_array()) {
        error = fileLabel + ": " + key + ": expected a list";
        return nullptr;
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string where = fileLabel + ": " + key + "[" + std::to_string(i) + "]";
        if (key == "tracks") {
          Track track;
          if (!ReadTrack(value[i], where, track, error)) return nullptr;
          clip->AddTrack(std::move(track));
        } else {
          Event event;
          if (!ReadEvent(value[i], where, event, error)) return nullptr;
          clip->AddEvent(event.time, std::move(event.operation));
        }
      }
    } else if (key != "comment") {
      error = fileLabel + ": unknown field \"" + key + "\"";
      return nullptr;
    }
  }
  // Without a stated length a clip lasts until its last key or event.
  if (clip->length_ < 0.0f) {
    // For keys ending at 1.5 and an event at 2, the length becomes 2; a clip with neither gets 0.
    float last = 0.0f;
    for (const Track& track : clip->tracks_) last = std::max(last, LastTime(track));
    for (const Event& event : clip->events_) last = std::max(last, event.time);
    clip->length_ = last;
  }
  // Events may have been added before the length was known, so they are wrapped once more here.
  // With a derived length, a looping clip's event at the very end moves to 0.
  clip->WrapLoopEvents();
  return clip;
}

// `next` comes in as a guess and leaves as the first key after `time` (when there is one).
Vec3 AnimationClip::SampleKeys(const std::vector<Key>& keys, float time, const Vec3& fallback, std::size_t& next) {
  // The value outside the keys is held, not extrapolated. These early returns also leave `next`
  // unchanged.
  if (keys.empty()) return fallback;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Here front < time < back, so the first key after time lies in [1, size - 1].
  next = std::clamp<std::size_t>(next, 1, keys.size() - 1);
  while (keys[next - 1].time > time) --next;
  while (keys[next].time <= time) ++next;
  // When keys share a time, the search has passed all of them, so the last one counts from that
  // moment: with keys at 0, 1, 1 and 2, time 1 starts from the second key at 1.
  const Key& previous = keys[next - 1];
  const Key& following = keys[next];
  const float span = following.time - previous.time;
  // Between keys at 1 and 3, time 1.5 gives t = 0.25, a quarter of the way to the following value.
  const float t = span > 0.0f ? (time - previous.time) / span : 1.0f;
  return glm::mix(previous.value, following.value, t);
}

// The throwaway cursor gives the same pose but remembers nothing for the next call.
AnimationClip::Pose AnimationClip::SampleTrack(std::size_t track, float time) const {
  Cursor cursor;
  return SampleTrack(track, time, cursor);
}

// The cursor only saves work: SampleKeys corrects any starting guess in either direction, and the
// kept turn is reused only for identical degrees. Jumping back in time is therefore fine. `track`
// must be a valid index, as it is not checked.
AnimationClip::Pose AnimationClip::SampleTrack(std::size_t track, float time, Cursor& cursor) const {
  const Track& source = tracks_[track];
  Pose pose;
  pose.position = SampleKeys(source.position, time, Vec3(0.0f), cursor.position);
  // Without rotation keys the pose keeps its default rotation and the cursor's stored turn is left
  // alone.
  if (!source.rotation.empty()) {
    const Vec3 degrees = SampleKeys(source.rotation, time, Vec3(0.0f), cursor.rotation);
    // Bit for bit, so -0 is never taken for +0.
    if (!cursor.hasTurn || std::memcmp(&degrees, &cursor.lastDegrees, sizeof degrees) != 0) {
      cursor.lastDegrees = degrees;
      cursor.lastTurn = EulerDegrees(degrees);
      cursor.hasTurn = true;
    }
    pose.rotation = cursor.lastTurn;
  }
  pose.scale = SampleKeys(source.scale, time, Vec3(1.0f), cursor.scale);
  return pose;
}

}  // namespace engine
