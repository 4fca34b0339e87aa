#pragma once
// Seeded white noise so every run writes byte-identical clips.
#include <cstdint>

namespace audiosynth {

class Noise {
 public:
  explicit Noise(std::uint64_t seed);

  // Uniform in [-1, 1].
  float Next();
  // Uniform in [low, high].
  float Range(float low, float high);

 private:
  std::uint64_t state;
};

}  // namespace audiosynth
