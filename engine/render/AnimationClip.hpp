#pragma once
// Keyframed motion of an object's children, with events at given times. A clip is a named asset
// read from assets/animations/<Name>.json:
//
//   { "length": 0.45, "loop": true,
//     "tracks": [ { "path": "ArmR",
//                   "rotation": [[0, 0, 0, 0], [0.15, -150, 0, 0], [0.45, 0, 0, 0]] } ],
//     "events": [ { "time": 0.25, "operation": "OnHit" } ] }
//
// Keys are [time, x, y, z]. Values are offsets from the child's rest placement (its local
// placement when the animator starts): position is added, rotation (Euler degrees, interpolated
// as angles so a key may turn past 180) applies after the rest rotation, scale multiplies. A
// path is relative to the animator's object; "" is that object itself. Values between keys are
// linear; before the first and after the last key they hold.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldCodecs.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class AnimationClip {
 public:
  struct Key {
    float time = 0.0f;
    Vec3 value{0.0f};
  };
  struct Track {
    std::string path;
    std::vector<Key> position;
    std::vector<Key> rotation;
    std::vector<Key> scale;
  };
  struct Event {
    float time = 0.0f;
    std::string operation;
  };
  // An offset from the rest placement.
  struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
  };

  // Reads a clip file; on failure returns null and says where, prefixed with `fileLabel`.
  static std::shared_ptr<AnimationClip> Parse(const Json& json, const std::string& name, const std::string& fileLabel,
                                              std::string& error);

  // Where the last sample of a track fell, per channel: the next sample looks for its keys from
  // there, which is where they are when time moves on by a frame.
  struct Cursor {
    std::size_t position = 1;
    std::size_t rotation = 1;
    std::size_t scale = 1;
    // The last angles sampled and their turn: angles held between frames are not turned again.
    bool hasTurn = false;
    Vec3 lastDegrees{0.0f};
    Quat lastTurn{1.0f, 0.0f, 0.0f, 0.0f};
  };

  // Sampling
  Pose SampleTrack(std::size_t track, float time) const;
  // The same, its key search starting from `cursor`, which it moves on.
  Pose SampleTrack(std::size_t track, float time, Cursor& cursor) const;

  // Queries
  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<Track>& tracks() const { return tracks_; }
  // Sorted by time; in a looping clip all within [0, length).
  const std::vector<Event>& events() const { return events_; }

  // Building in code
  AnimationClip(std::string name, float length, bool loop);
  void AddTrack(Track track) { tracks_.push_back(std::move(track)); }
  void AddEvent(float time, std::string operation);

 private:
  // In a looping clip the end is the next start: events at or past the length move round.
  void WrapLoopEvents();
  static Vec3 SampleKeys(const std::vector<Key>& keys, float time, const Vec3& fallback, std::size_t& next);

  std::string name_;
  float length_ = 0.0f;
  bool loop_ = true;
  std::vector<Track> tracks_;
  std::vector<Event> events_;
};

}  // namespace engine
