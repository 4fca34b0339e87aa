/*
 * Tests whether one text occurs in another, either exactly or with both lowered first.
 */
#include "game/util/Extensions.hpp"

namespace game {

namespace {
std::string Lower(std::string_view text) {
  std::string lower(text);
  // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}
}  // namespace

bool Extensions::Contains(std::optional<std::string_view> source, std::optional<std::string_view> toCheck,
                          StringComparison comp) {
  // Absent differs from empty: an empty toCheck is found in any present source.
  if (!source || !toCheck) return false;
  if (comp == StringComparison::OrdinalIgnoreCase) return Lower(*source).find(Lower(*toCheck)) != std::string::npos;
  return source->find(*toCheck) != std::string_view::npos;
}

}  // namespace game
