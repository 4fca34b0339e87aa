#include "game/ui/UIUtils.hpp"

#include <vector>

#include "engine/core/World.hpp"

namespace game {

void UIUtils::BalanceCopies(const engine::Object& original, std::int32_t amount, engine::Transform& parent) {
  engine::Object& container = parent.object();
  engine::World& world = container.world();
  for (auto count = static_cast<std::int32_t>(container.children().size()); count < amount; ++count) {
    world.Spawn(original, &container);
  }
  if (static_cast<std::int32_t>(container.children().size()) <= amount) return;
  // A copy of the list: destroying a child takes it out of the container at once.
  const std::vector<engine::Object*> children = container.children();
  for (auto i = static_cast<std::int32_t>(children.size()) - 1; i >= amount && i >= 0; --i) {
    world.Destroy(*children[static_cast<std::size_t>(i)]);
  }
}

}  // namespace game
