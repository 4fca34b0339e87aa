#pragma once
// One crate on the truck's load bed: a set of bottle slots. A slot is free (Empty, hidden),
// claimed (kind set while a bottle flies to it) or loaded (shown).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"
#include "game/bottling/BottlePlaceholder.hpp"

namespace game {

class DropOffBox : public engine::Component {
 public:
  // Hooks
  // Gathers the slots active under content, in hierarchy order, and clears them. Done here and
  // not at onBegin: the truck hides its crates at its own onBegin, and a crate's onBegin would
  // then run only when its first bottle shows it, wiping that bottle.
  void onCreate() override;

  // Slots
  void ClearAll();
  // Shows a slot of this crate; false when the placeholder is not one of them.
  bool Add(BottlePlaceholder* targetBottle);

  // Queries (scan the slots in order)
  bool IsFull() const;
  BottlePlaceholder* GetEmptyBottle() const;

  engine::Handle<engine::Transform> content;
  std::vector<engine::Handle<BottlePlaceholder>> bottles;

  static void Describe(engine::TypeBuilder<DropOffBox>& type);
};

}  // namespace game
