#pragma once
// A state-variable filter whose cutoff may move every sample, for sweeps and softened waves.
namespace audiosynth {

class Filter {
 public:
  enum class Mode { LowPass, BandPass, HighPass };

  Filter(Mode mode, int sampleRate);

  // resonance is 1/Q: 2 is gentle, 0.1 rings.
  float Process(float input, float cutoffHz, float resonance);

 private:
  Mode mode;
  float sampleRate;
  float low = 0.0f;
  float band = 0.0f;
};

}  // namespace audiosynth
