#pragma once
// The start scene's progress bar: fills with the scene loader's background load.
#include "engine/core/Component.hpp"
#include "engine/ui/Image.hpp"

namespace game {

class UILoadingBar : public engine::Component {
 public:
  void onFrame() override;

  engine::Handle<engine::Image> fill;

  static void Describe(engine::TypeBuilder<UILoadingBar>& type) {
    type.Name("UILoadingBar");
    type.Field("fill", &UILoadingBar::fill);
  }
};

}  // namespace game
