#include "engine/core/Math.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

bool ApproximatelyEqual(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) < kEqualitySquaredDistance;
}

Vec3 Normalized(const Vec3& v) {
  const float length = glm::length(v);
  return length > kNormalizeThreshold ? v / length : Vec3(0.0f);
}

Vec2 Normalized(const Vec2& v) {
  const float length = glm::length(v);
  return length > kNormalizeThreshold ? v / length : Vec2(0.0f);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  const Vec3 delta = target - current;
  const float distance = glm::length(delta);
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

float Angle(const Quat& a, const Quat& b) {
  const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) / kDegToRad;
}

Quat Slerp(const Quat& from, const Quat& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  Quat target = to;
  float cosTheta = glm::dot(from, to);
  if (cosTheta < 0.0f) {
    target = -to;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 0.9995f) return glm::normalize(glm::mix(from, target, t));
  const float theta = std::acos(cosTheta);
  const float sinTheta = std::sin(theta);
  const float a = std::sin((1.0f - t) * theta) / sinTheta;
  const float b = std::sin(t * theta) / sinTheta;
  return glm::normalize(Quat(a * from.w + b * target.w, a * from.x + b * target.x,
                             a * from.y + b * target.y, a * from.z + b * target.z));
}

Quat RotateTowards(const Quat& current, const Quat& target, float maxDegrees) {
  const float angle = Angle(current, target);
  if (angle <= maxDegrees || angle == 0.0f) return target;
  return Slerp(current, target, maxDegrees / angle);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const Vec3 f = Normalized(forward);
  if (f == Vec3(0.0f)) return IdentityRotation();
  Vec3 right = glm::cross(up, f);
  if (glm::dot(right, right) < 1e-12f) {
    // Looking straight along `up`: any right axis perpendicular to forward will do.
    right = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
  }
  right = glm::normalize(right);
  const Vec3 realUp = glm::cross(f, right);
  glm::mat3 basis(right, realUp, f);
  return glm::normalize(glm::quat_cast(basis));
}

namespace {
// Turning about one axis only: the two turns by +0 would multiply in exact ones and zeros, and
// leave every zero part +0, so their product is written out directly, bit for bit the same.
bool IsPlusZero(float angle) { return angle == 0.0f && !std::signbit(angle); }

Quat SingleTurn(const Quat& turn) {
  return glm::normalize(Quat(turn.w, turn.x + 0.0f, turn.y + 0.0f, turn.z + 0.0f));
}
}  // namespace

Quat EulerDegrees(const Vec3& degrees) {
  const bool noX = IsPlusZero(degrees.x);
  const bool noY = IsPlusZero(degrees.y);
  const bool noZ = IsPlusZero(degrees.z);
  if (noX && noZ) return SingleTurn(glm::angleAxis(degrees.y * kDegToRad, kUp));
  if (noY && noZ) return SingleTurn(glm::angleAxis(degrees.x * kDegToRad, kRight));
  if (noX && noY) return SingleTurn(glm::angleAxis(degrees.z * kDegToRad, kForward));
  // Applied as z, then x, then y: yaw last, so a pure yaw is a turn about +y.
  const Quat qx = glm::angleAxis(degrees.x * kDegToRad, kRight);
  const Quat qy = glm::angleAxis(degrees.y * kDegToRad, kUp);
  const Quat qz = glm::angleAxis(degrees.z * kDegToRad, kForward);
  return glm::normalize(qy * qx * qz);
}

}  // namespace engine
