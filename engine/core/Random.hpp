#pragma once
// The one shared, seedable random source (--seed). Same seed, same run.
#include <cstdint>
#include <random>

#include "engine/core/Math.hpp"

namespace engine {

class Random {
 public:
  static Random& Shared();

  void Seed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  // Integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform point inside the unit circle.
  Vec2 InsideUnitCircle();

 private:
  std::uint64_t seed_ = 0;
  std::mt19937_64 engine_{0};
};

}  // namespace engine
