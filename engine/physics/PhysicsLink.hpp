#pragma once
// A component's runtime tie to the physics world. Copies (spawned objects) start untied, so a
// copy never shares its template's body or its place in the event order.
#include <cstdint>

namespace engine {

class PhysicsWorld;

template <class Entry>
struct PhysicsLink {
  PhysicsLink() = default;
  PhysicsLink(const PhysicsLink&) {}
  PhysicsLink& operator=(const PhysicsLink&) { return *this; }

  PhysicsWorld* physics = nullptr;  // set while attached
  Entry* entry = nullptr;           // the physics world's record, set while attached
  std::uint32_t serial = 0;         // creation order in the physics world; orders events
  bool hooked = false;              // between onEnabled and onDisabled
};

}  // namespace engine
