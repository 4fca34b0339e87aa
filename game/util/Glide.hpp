#pragma once
// Things the avatar gathers (flying fruit, drawn bills) glide to it untouchable: kinematic, collider
// off, so its own solid body cannot push them back before they arrive. Let go, they are physics
// again from where they are, at rest.
namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

void SetGliding(engine::Rigidbody* rigidbody, engine::Collider* collider, bool gliding);

}  // namespace game
