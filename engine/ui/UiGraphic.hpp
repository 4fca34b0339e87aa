#pragma once
// What panels, texts and images share: a colour, and whether pointers hit it. A pointer over a
// hit graphic is over the UI, and a press on it goes to the nearest button above it.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

class UiGraphic : public Component {
 public:
  static void Describe(TypeBuilder<UiGraphic>& type);

  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;
};

}  // namespace engine
