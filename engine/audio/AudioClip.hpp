#pragma once
// A sound as the mixer plays it: float samples at the mixer's rate, mono or interleaved stereo.
// Immutable once made, so the audio thread can read it while the game thread shares it around.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  static constexpr int kSampleRate = 48000;

  // Samples already at kSampleRate; channels is 1 or 2.
  AudioClip(std::string name, int channels, std::vector<float> samples);
  // Converts from sampleRate to kSampleRate by linear interpolation.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                std::span<const float> samples);
  // Stands in for a file that could not be read: it plays, and is heard as nothing.
  static std::shared_ptr<AudioClip> Silent(std::string name);

  // Queries
  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  std::int64_t frameCount() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
  double duration() const { return static_cast<double>(frameCount()) / kSampleRate; }
  bool IsSilent() const { return samples_.empty(); }
  const std::vector<float>& samples() const { return samples_; }

 private:
  std::string name_;
  int channels_ = 1;
  std::vector<float> samples_;
};

// Linear-interpolation resampling of interleaved frames; the length scales with the rates.
std::vector<float> ResampleLinear(std::span<const float> interleaved, int channels, int fromRate, int toRate);

}  // namespace engine
