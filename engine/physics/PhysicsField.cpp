#include "engine/physics/PhysicsField.hpp"

namespace engine {

namespace detail {
// Atomic: a scene may be built off the main thread while the physics world reads this.
std::atomic<std::uint64_t> physicsFieldWrites{0};
}  // namespace detail

std::uint64_t PhysicsFieldWrites() { return detail::physicsFieldWrites.load(std::memory_order_relaxed); }

}  // namespace engine
