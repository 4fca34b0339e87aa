#pragma once
// The geometry rules the whole game shares: left-handed axes (+x right, +y up, +z forward),
// "equal" meaning a squared distance below 1e-10, and normalising anything of length 0.00001 or
// less to zero. Keep every such helper here so the rules exist once.
#define GLM_FORCE_LEFT_HANDED
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
// Colours are linear RGBA in 0..1.
using Color = glm::vec4;

inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kEqualitySquaredDistance = 1e-10f;
inline constexpr float kNormalizeThreshold = 0.00001f;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

inline Quat IdentityRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Two positions count as equal when their squared distance is below 1e-10.
bool ApproximatelyEqual(const Vec3& a, const Vec3& b);

// Unit vector, or zero when the length is 0.00001 or less.
Vec3 Normalized(const Vec3& v);
Vec2 Normalized(const Vec2& v);

// Lands exactly on target when it is maxDistance or nearer, otherwise moves maxDistance along
// the straight line to it.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);

// Turns by at most maxDegrees towards target; never overshoots.
Quat RotateTowards(const Quat& current, const Quat& target, float maxDegrees);

// Spherical interpolation along the shorter arc, t clamped to 0..1.
Quat Slerp(const Quat& from, const Quat& to, float t);

// Rotation whose forward is `forward` and whose up is as close to `up` as possible. A zero
// forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);

Quat EulerDegrees(const Vec3& degrees);

}  // namespace engine
