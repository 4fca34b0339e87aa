#pragma once
// The off-screen arrow on the overlay. Its object is placed and turned in screen pixels by
// PlayerDirectionPointer; the image's enabled flag shows and hides it. The graphic points right
// when unturned.
#include "engine/core/Component.hpp"
#include "engine/ui/Image.hpp"

namespace game {

class ArrowPointer : public engine::Component {
 public:
  // Hooks
  void onCreate() override;

  static inline engine::Handle<ArrowPointer> singleton;

  engine::Handle<engine::Image> image;

  static void Describe(engine::TypeBuilder<ArrowPointer>& type);
};

}  // namespace game
