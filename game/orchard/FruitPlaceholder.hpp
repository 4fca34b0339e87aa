#pragma once
// A small copy of a fruit that flies in a straight line to a node (the mouth of a press) and runs
// its arrival action there, once, before it goes.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"

namespace game {

class FruitPlaceholder : public engine::Component {
 public:
  static constexpr float kSpeed = 3.0f;
  static constexpr float kArrivalDistance = 0.1f;

  // Hooks
  void onPhysicsStep() override;

  // Queries
  bool HasDestination() const;

  engine::Handle<engine::Transform> destination;
  // Set in code by whoever launches the copy.
  std::function<void()> callback;

  static void Describe(engine::TypeBuilder<FruitPlaceholder>& type);
};

}  // namespace game
