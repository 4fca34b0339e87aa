#pragma once
// What a press on a button that cannot be used does, for every button of the overlay: the
// denied sound, and a short sideways shake of the button that ends where it started.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class UIDeniedPress : public engine::Component {
 public:
  static constexpr float kShakeSeconds = 0.3f;
  static constexpr float kShakeDistance = 12.0f;
  static constexpr float kShakeCycles = 4.0f;

  // Hooks
  void onBegin() override;
  void onFrame() override;
  // Stops listening, and puts a button caught mid-shake back where it was.
  void onDestroyed() override;

  void Deny(engine::Button& button);
  bool IsShaking() const { return !shakes_.empty(); }

  static void Describe(engine::TypeBuilder<UIDeniedPress>& type);

 private:
  struct Shake {
    engine::Handle<engine::RectTransform> rect;
    engine::Vec2 origin{0.0f};
    float elapsed = 0.0f;
  };

  void StartShake(engine::RectTransform& rect);
  static float OffsetAt(float elapsed);

  std::vector<Shake> shakes_;
  engine::UiListenerId listener_ = 0;
};

}  // namespace game
