/*
 * Puts the body and the three concrete colliders in the global registry; the abstract Collider is
 * not registered here, only inherited from in the colliders' Describe functions.
 */
#include "engine/physics/PhysicsTypes.hpp"

#include "engine/core/TypeInfo.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace engine {

void RegisterPhysicsTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<Rigidbody>();
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
}

}  // namespace engine
