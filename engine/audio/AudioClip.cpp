/*
 * Builds clips from samples or a stream and converts sample rates. Samples at another rate go
 * through the resampler on their way to the constructor, so a whole clip's length is simply its
 * stored frames. A streamed clip stores no samples and derives its length from the stream's own
 * count and rate.
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)) {
  // Must precede the trim, whose remainder would divide by zero for zero channels.
  if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("an audio clip is mono or stereo");
  // A trailing partial frame would be read past its end.
  samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

// channels_ is declared before stream_, so it is initialised while the parameter still holds the
// stream. A null stream gives a mono clip without samples, which counts as silent.
AudioClip::AudioClip(std::string name, std::shared_ptr<const StreamedAudio> stream)
    : name_(std::move(name)), channels_(stream ? stream->channels() : 1), stream_(std::move(stream)) {}

std::int64_t AudioClip::frameCount() const {
  if (stream_) {
    // For example, 44100 stream frames at 44100 Hz count as 48000.
    return static_cast<std::int64_t>(std::llround(static_cast<double>(stream_->frameCount()) * kSampleRate /
                                                  stream_->sampleRate()));
  }
  return static_cast<std::int64_t>(samples_.size()) / channels_;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                  std::span<const float> samples) {
  std::vector<float> converted = sampleRate == kSampleRate
                                     ? std::vector<float>(samples.begin(), samples.end())
                                     : ResampleLinear(samples, channels, sampleRate, kSampleRate);
  return std::make_shared<AudioClip>(std::move(name), channels, std::move(converted));
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
  return std::make_shared<AudioClip>(std::move(name), 1, std::vector<float>{});
}

std::vector<float> ResampleLinear(std::span<const float> interleaved, int channels, int fromRate, int toRate) {
  const auto inFrames = static_cast<std::int64_t>(interleaved.size()) / channels;
  if (inFrames == 0 || fromRate <= 0 || toRate <= 0) return {};
  // Three frames going from 24000 to 48000 Hz become six, with a step of 0.5 input frames.
  const auto outFrames = static_cast<std::int64_t>(std::llround(static_cast<double>(inFrames) * toRate / fromRate));
  const double step = static_cast<double>(fromRate) / toRate;
  std::vector<float> out(static_cast<std::size_t>(outFrames * channels));
  for (std::int64_t frame = 0; frame < outFrames; ++frame) {
    const double source = static_cast<double>(frame) * step;
    const auto first = std::min(static_cast<std::int64_t>(source), inFrames - 1);
    // Past the last input frame both indices meet there, so its value is held: in that example
    // output frame 5 reads position 2.5, and both indices are 2.
    const auto second = std::min(first + 1, inFrames - 1);
    const auto t = static_cast<float>(source - static_cast<double>(first));
    for (int channel = 0; channel < channels; ++channel) {
      const float a = interleaved[static_cast<std::size_t>(first * channels + channel)];
      const float b = interleaved[static_cast<std::size_t>(second * channels + channel)];
      out[static_cast<std::size_t>(frame * channels + channel)] = a + (b - a) * t;
    }
  }
  return out;
}

}  // namespace engine
