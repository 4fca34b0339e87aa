/*
 * Answers a denied button press with a sound and a short sideways shake. The listener added in
 * onBegin leads to Deny, which records the button's rectangle and resting position; onFrame then
 * moves each recorded rectangle about that position and drops it when its time is up. Destruction
 * puts shaking buttons back and removes the listener.
 */
#include "game/ui/UIDeniedPress.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/foundation/SoundManager.hpp"

namespace game {

void UIDeniedPress::Describe(engine::TypeBuilder<UIDeniedPress>& type) { type.Name("UIDeniedPress"); }

void UIDeniedPress::onBegin() {
  auto* ui = world().Find<engine::UiSystem>();
  if (!ui) return;
  // The captured handle is tested at each call, so a listener that outlives the component does
  // nothing.
  listener_ = ui->onButtonDenied.AddListener([self = engine::Handle<UIDeniedPress>(this)](engine::Button& button) {
    if (self) self->Deny(button);
  });
}

void UIDeniedPress::onDestroyed() {
  for (const Shake& shake : shakes_) {
    if (shake.rect) shake.rect->anchoredPosition = shake.origin;
  }
  shakes_.clear();
  if (auto* ui = world().Find<engine::UiSystem>(); ui && listener_ != 0) ui->onButtonDenied.RemoveListener(listener_);
}

void UIDeniedPress::Deny(engine::Button& button) {
  SoundManager::PlayCueOf(&SoundManager::deniedSound);
  if (auto* rect = button.object().GetComponent<engine::RectTransform>()) StartShake(*rect);
}

// A button denied again mid-shake starts over from its own resting place.
void UIDeniedPress::StartShake(engine::RectTransform& rect) {
  for (Shake& shake : shakes_) {
    if (shake.rect.get() != &rect) continue;
    shake.elapsed = 0.0f;
    return;
  }
  shakes_.push_back({engine::Handle<engine::RectTransform>(&rect), rect.anchoredPosition, 0.0f});
}

void UIDeniedPress::onFrame() {
  const float deltaTime = world().time().deltaTime;
  for (Shake& shake : shakes_) {
    if (!shake.rect) continue;
    shake.elapsed += deltaTime;
    // At the end the offset is exactly zero, so the button lands on its origin before its entry is
    // erased below.
    const float offset = shake.elapsed >= kShakeSeconds ? 0.0f : OffsetAt(shake.elapsed);
    shake.rect->anchoredPosition = shake.origin + engine::Vec2(offset, 0.0f);
  }
  std::erase_if(shakes_, [](const Shake& shake) { return !shake.rect || shake.elapsed >= kShakeSeconds; });
}

// A sine that dies away linearly, so the button settles instead of stopping dead.
float UIDeniedPress::OffsetAt(float elapsed) {
  const float progress = elapsed / kShakeSeconds;
  // Halfway through, the swing is limited to half of kShakeDistance; at progress 0 and 1 the
  // offset is zero.
  return kShakeDistance * (1.0f - progress) * std::sin(2.0f * std::numbers::pi_v<float> * kShakeCycles * progress);
}

}  // namespace game
