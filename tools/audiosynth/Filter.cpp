#include "Filter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audiosynth {

Filter::Filter(Mode mode, int sampleRate) : mode(mode), sampleRate(float(sampleRate)) {}

float Filter::Process(float input, float cutoffHz, float resonance) {
  // Chamberlin form, kept stable by capping the cutoff well below Nyquist.
  const float f = 2.0f * std::sin(std::numbers::pi_v<float> * std::min(cutoffHz, sampleRate / 6.0f) / sampleRate);
  low += f * band;
  const float high = input - low - resonance * band;
  band += f * high;
  switch (mode) {
    case Mode::LowPass: return low;
    case Mode::BandPass: return band;
    case Mode::HighPass: return high;
  }
  return low;
}

}  // namespace audiosynth
