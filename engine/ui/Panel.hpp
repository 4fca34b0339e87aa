#pragma once
// A filled rectangle behind other elements: a colour, optionally a sprite, rounded corners.
#include "engine/core/Assets.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiGraphic.hpp"

namespace engine {

class Panel : public UiGraphic {
 public:
  static void Describe(TypeBuilder<Panel>& type);

  AssetRef<Sprite> sprite;
  float cornerRadius = 0.0f;  // canvas units
};

}  // namespace engine
