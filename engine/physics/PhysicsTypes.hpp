#pragma once

namespace engine {

// Registers Rigidbody, BoxCollider, SphereCollider and CapsuleCollider for scene loading.
void RegisterPhysicsTypes();

}  // namespace engine
