/*
 * Turns held keys, or the gamepad stick, into a ground-plane direction and the left mouse button
 * into a click. Both queries get the engine's input through input(), and without one they report
 * no movement and no click.
 */
#include "game/player/Keyboard.hpp"

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"

namespace game {

using engine::Key;
using engine::Vec3;

void Keyboard::Describe(engine::TypeBuilder<Keyboard>& type) { type.Name("Keyboard"); }

const engine::Input* Keyboard::input() const {
  // Looked up on first use and then cached; a failed search leaves null, so the next call tries
  // again.
  if (!input_) input_ = world().Find<engine::Input>();
  return input_;
}

Vec3 SteeringKeysDirection(const engine::Input& keys) {
  auto held = [&keys](Key a, Key b) { return keys.IsKeyHeld(a) || keys.IsKeyHeld(b); };
  Vec3 direction(0.0f);
  if (held(Key::W, Key::Up)) direction += Vec3(0.0f, 0.0f, 1.0f);
  if (held(Key::S, Key::Down)) direction += Vec3(0.0f, 0.0f, -1.0f);
  // Left wins over right, whereas up and down cancel out: W, S, A and D held together give (-1, 0,
  // 0).
  if (held(Key::A, Key::Left)) direction += Vec3(-1.0f, 0.0f, 0.0f);
  else if (held(Key::D, Key::Right)) direction += Vec3(1.0f, 0.0f, 0.0f);
  return direction;
}

Vec3 Keyboard::GetDirection() const {
  const engine::Input* keys = input();
  if (!keys) return Vec3(0.0f);
  const bool anySteeringKey = keys->IsKeyHeld(Key::W) || keys->IsKeyHeld(Key::Up) || keys->IsKeyHeld(Key::S) ||
                              keys->IsKeyHeld(Key::Down) || keys->IsKeyHeld(Key::A) || keys->IsKeyHeld(Key::Left) ||
                              keys->IsKeyHeld(Key::D) || keys->IsKeyHeld(Key::Right);
  // Decided by held keys, not by the resulting direction: W with S gives zero and still keeps the
  // stick out.
  if (anySteeringKey) return SteeringKeysDirection(*keys);
  // The stick only stands in when the keyboard is idle, so the key rules above stay exact.
  const engine::Vec2 stick = keys->gamepadStick();
  return engine::Normalized(Vec3(stick.x, 0.0f, stick.y));
}

bool Keyboard::IsClickButtonPressed() const {
  const engine::Input* keys = input();
  return keys && keys->WasMouseButtonPressed(engine::kMouseLeft);
}

}  // namespace game
