#pragma once
// Keeps its object alive for the whole run. The start scene is loaded again after every level,
// and the copy of Core that comes with it removes itself.
#include "engine/core/Component.hpp"

namespace game {

class Core : public engine::Component {
 public:
  void onCreate() override;

  static inline engine::Handle<Core> singleton;

  static void Describe(engine::TypeBuilder<Core>& type) { type.Name("Core"); }
};

}  // namespace game
