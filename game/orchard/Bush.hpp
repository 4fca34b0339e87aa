#pragma once
// A fruit bush: its hanging fruits are the direct children of `fruits`. A strike drops some of
// them; the avatar only strikes while any hang.
#include "engine/core/Component.hpp"
#include "engine/core/TypeInfo.hpp"

namespace game {

class Bush : public engine::Component {
 public:
  // Strikes
  // Called once per strike of the avatar's hit animation.
  void DropFruit();

  // Queries
  bool HasFruits() const;

  engine::Handle<engine::Transform> fruits;

  static void Describe(engine::TypeBuilder<Bush>& type);
};

}  // namespace game
