#pragma once
// A sound as the mixer plays it: float samples at the mixer's rate, mono or interleaved stereo, or
// a streamed file decoded as it plays (music). Immutable once made, so the audio thread can read
// it while the game thread shares it around.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/StreamedAudio.hpp"

namespace engine {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  static constexpr int kSampleRate = 48000;

  // Samples already at kSampleRate; channels is 1 or 2.
  AudioClip(std::string name, int channels, std::vector<float> samples);
  // Kept encoded; each voice playing it decodes its own way through.
  AudioClip(std::string name, std::shared_ptr<const StreamedAudio> stream);
  // Converts from sampleRate to kSampleRate by linear interpolation.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                std::span<const float> samples);
  // Stands in for a file that could not be read: it plays, and is heard as nothing.
  static std::shared_ptr<AudioClip> Silent(std::string name);

  // Queries
  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  // Frames at the mixer's rate (a streamed clip at another rate counts as if converted).
  std::int64_t frameCount() const;
  double duration() const { return static_cast<double>(frameCount()) / kSampleRate; }
  bool IsSilent() const { return samples_.empty() && !stream_; }
  // Empty for a streamed clip.
  const std::vector<float>& samples() const { return samples_; }
  const std::shared_ptr<const StreamedAudio>& stream() const { return stream_; }

 private:
  std::string name_;
  int channels_ = 1;
  std::vector<float> samples_;
  std::shared_ptr<const StreamedAudio> stream_;
};

// Linear-interpolation resampling of interleaved frames; the length scales with the rates.
std::vector<float> ResampleLinear(std::span<const float> interleaved, int channels, int fromRate, int toRate);

}  // namespace engine
