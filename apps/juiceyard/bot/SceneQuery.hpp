#pragma once
// Finding things in the running scene the way the bot needs them: in hierarchy order, so the
// same scene always gives the same lists.
#include <vector>

#include "TriggerVolume.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"

namespace juiceyard::bot {

using engine::ComponentsInScene;

// The trigger volume of a station: a trigger collider on its own object, else the first one
// below it.
inline TriggerVolume TriggerOf(const engine::Object& object) {
  for (const engine::Collider* collider : object.GetComponentsInChildren<engine::Collider>()) {
    if (collider->isTrigger) return TriggerVolume(*collider);
  }
  return {};
}

}  // namespace juiceyard::bot
