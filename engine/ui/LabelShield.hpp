#pragma once
// Marks a part of the overlay that world labels keep clear of: a label whose plate would lie under
// any graphic at or below this object is moved down, just below it, so a press's panel or the
// truck's board is never hidden behind the money or the cog. No fields: where it sits says it all.
#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

class LabelShield : public Component {
 public:
  static void Describe(TypeBuilder<LabelShield>& type);
};

}  // namespace engine
