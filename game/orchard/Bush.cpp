#include "game/orchard/Bush.hpp"

#include "engine/core/Object.hpp"

namespace game {

void Bush::Describe(engine::TypeBuilder<Bush>& type) {
  type.Name("Bush");
  type.Field("fruits", &Bush::fruits);
  type.Operation("DropFruit", &Bush::DropFruit);
}

// TODO(orchard): shake the bush and drop up to four hanging fruits; needs Fruit.Drop.
void Bush::DropFruit() {}

bool Bush::HasFruits() const { return fruits && !fruits->object().children().empty(); }

}  // namespace game
