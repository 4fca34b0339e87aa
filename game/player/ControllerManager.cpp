#include "game/player/ControllerManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/foundation/BuildManager.hpp"

namespace game {

// Samples the steering after the input layer has applied the frame's events (it joined the
// world's loop first), before any physics step of the frame.
class ControllerManager::SteeringSampler : public engine::WorldSystem {
 public:
  void BeginFrame(float) override { steering = Steering::Read(input); }
};

ControllerManager::ControllerManager() = default;
ControllerManager::~ControllerManager() = default;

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
    steering = {};
    return;
  }
  // A copy keeps its own local placement under the parent (a spot on the overlay for the stick).
  engine::Object& copy = world().Spawn(*chosen, parent ? &parent->object() : nullptr);
  input = engine::Handle<IInputController>(copy.GetComponent<IInputController>());
  steering = Steering::Read(input);
  sampler_ = std::make_unique<SteeringSampler>();
  world().AddSystem(*sampler_);
}

void ControllerManager::onDestroyed() {
  if (sampler_) world().RemoveSystem(*sampler_);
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
