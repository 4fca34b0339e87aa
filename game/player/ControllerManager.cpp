#include "game/player/ControllerManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/foundation/BuildManager.hpp"

namespace game {

void ControllerManager::Describe(engine::TypeBuilder<ControllerManager>& type) {
  type.Name("ControllerManager");
  type.Field("controllers", &ControllerManager::controllers);
  type.Field("parent", &ControllerManager::parent);
}

void ControllerManager::onCreate() {
  const EControllerType kind = BuildManager::IsPhone() ? EControllerType::Joystick : EControllerType::Keyboard;
  engine::Handle<engine::Object> chosen = GetByType(kind);
  if (!chosen) {
    engine::LogError("ControllerManager on \"" + object().Path() + "\": no template in controllers is a " +
                     std::string(engine::EnumName(kind)) + " controller");
    input.Reset();
    return;
  }
  // A copy keeps its own local placement under the parent (a spot on the overlay for the stick).
  engine::Object& copy = world().Spawn(*chosen, parent ? &parent->object() : nullptr);
  input = engine::Handle<IInputController>(copy.GetComponent<IInputController>());
}

engine::Handle<engine::Object> ControllerManager::GetByType(EControllerType type) const {
  for (const engine::Handle<engine::Object>& candidate : controllers) {
    if (!candidate) continue;
    const IInputController* controller = candidate->GetComponent<IInputController>();
    if (controller && controller->Type() == type) return candidate;
  }
  return {};
}

}  // namespace game
