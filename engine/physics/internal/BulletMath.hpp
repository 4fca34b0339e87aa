#pragma once
// Conversions between the engine's GLM values and Bullet's. Handedness does not enter: both sides
// mean the same rotation by the same quaternion.
#include "engine/core/Math.hpp"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine::internal {

inline btVector3 ToBullet(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBullet(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBullet(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Translation(const Vec3& offset) { return btTransform(btQuaternion::getIdentity(), ToBullet(offset)); }

}  // namespace engine::internal
