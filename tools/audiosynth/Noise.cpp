#include "Noise.hpp"

namespace audiosynth {

Noise::Noise(std::uint64_t seed) : state(seed ? seed : 0x9e3779b97f4a7c15ull) {}

float Noise::Next() {
  // xorshift64*: tiny, fast and the same on every compiler, unlike std distributions.
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  const std::uint64_t bits = (state * 0x2545f4914f6cdd1dull) >> 40;
  return float(bits) / float(1u << 23) - 1.0f;
}

float Noise::Range(float low, float high) { return low + (high - low) * 0.5f * (Next() + 1.0f); }

}  // namespace audiosynth
