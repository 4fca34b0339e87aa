#pragma once
// What a collider is in its object's frame: the physics world builds its Bullet shape from this,
// and bounds() measures it, so both always agree.
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

struct ColliderShape {
  enum class Kind : std::uint8_t { Box, Sphere, Capsule };

  // The shape under an object's lossy scale: boxes scale per axis, spheres by the largest axis,
  // capsules their radius by the larger of x and z and their height by y.
  ColliderShape ScaledBy(const Vec3& scale) const;
  // Half extents of the world axis-aligned box around the (scaled) shape turned by `rotation`.
  Vec3 WorldExtents(const Quat& rotation) const;
  // Radius of the largest ball centred in the shape: how far its centre is from any face.
  float InnerRadius() const;

  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;

  Kind kind = Kind::Box;
  Vec3 size{1.0f};      // box: edge lengths
  float radius = 0.5f;  // sphere and capsule
  float height = 2.0f;  // capsule: end to end along local y, caps included
};

}  // namespace engine
