#pragma once
// Removes its object a set time of game time after it begins.
#include "engine/core/Component.hpp"

namespace game {

class DestroyAfter : public engine::Component {
 public:
  void onBegin() override;

  float time = 1.0f;

  static void Describe(engine::TypeBuilder<DestroyAfter>& type) {
    type.Name("DestroyAfter");
    type.Field("time", &DestroyAfter::time);
  }
};

}  // namespace game
