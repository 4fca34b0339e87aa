#pragma once
// Container helpers for the overlay.
#include <cstdint>

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace game {

class UIUtils {
 public:
  // Makes `parent` hold exactly `amount` children (none for 0 or less): copies of `original` are
  // appended as its last children, keeping their placement relative to it, or children are
  // destroyed from the end. The first `amount` children are never touched; copies take the
  // template's state as it is.
  static void BalanceCopies(const engine::Object& original, std::int32_t amount, engine::Transform& parent);
};

}  // namespace game
