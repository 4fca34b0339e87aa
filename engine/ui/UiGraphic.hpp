#pragma once
// What panels, texts and images share: a colour, whether it is drawn, and whether pointers hit
// it. A pointer over a hit graphic is over the UI, and a press on it goes to the nearest button
// above it. A disabled graphic is neither drawn nor hit; its object and children go on as before.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

class UiGraphic : public Component {
 public:
  static void Describe(TypeBuilder<UiGraphic>& type);

  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool enabled = true;
  bool raycastTarget = true;
};

}  // namespace engine
