/*
 * Draws numbers from the instance's one engine, so a result depends on the seed and on how many
 * draws came before; an empty range returns without drawing.
 */
#include "engine/core/Random.hpp"

#include <cmath>

namespace engine {

Random& Random::Shared() {
  static Random shared;
  return shared;
}

void Random::Seed(std::uint64_t seed) {
  seed_ = seed;
  engine_.seed(seed);
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> distribution(min, maxExclusive - 1);
  return distribution(engine_);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // uniform_real_distribution excludes the upper end; nextafter makes it inclusive.
  std::uniform_real_distribution<float> distribution(min, std::nextafter(max, max + 1.0f));
  return std::min(distribution(engine_), max);
}

Vec2 Random::InsideUnitCircle() {
  const float angle = Range(0.0f, 6.2831853f);
  // Area grows with the square of the radius, so the root spreads points evenly: a draw of 0.25
  // gives radius 0.5.
  const float radius = std::sqrt(Range(0.0f, 1.0f));
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace engine
