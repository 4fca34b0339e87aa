#pragma once
// The look an avatar wears; nothing reads it yet.
#include "engine/core/Component.hpp"
#include "game/foundation/Vocabulary.hpp"

namespace game {

class Skin : public engine::Component {
 public:
  ESkinType type = ESkinType::Default;

  static void Describe(engine::TypeBuilder<Skin>& t) {
    t.Name("Skin");
    t.Field("type", &Skin::type);
  }
};

}  // namespace game
