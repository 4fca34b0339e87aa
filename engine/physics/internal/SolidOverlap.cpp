#include "engine/physics/internal/SolidOverlap.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::internal {

namespace {

// Widens the projections on an axis made of two nearly parallel edges, where rounding could
// otherwise part boxes that overlap.
constexpr float kEdgeAxisSlack = 1e-5f;
constexpr float kDegenerate = 1e-12f;

float Square(float x) { return x * x; }

// Closest points of two segments, after Ericson's Real-Time Collision Detection, 5.1.9.
float SegmentSegmentDistanceSquared(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
  const Vec3 d1 = p1 - p0;
  const Vec3 d2 = q1 - q0;
  const Vec3 r = p0 - q0;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  if (a <= kDegenerate && e <= kDegenerate) {
    // Both points
  } else if (a <= kDegenerate) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kDegenerate) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denominator = a * e - b * b;
      s = denominator > 0.0f ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const Vec3 gap = (p0 + d1 * s) - (q0 + d2 * t);
  return glm::dot(gap, gap);
}

// The squared distance from the box to the point at `t` along the segment, in the box's frame, is
// a sum of one quadratic per axis, each zero while the point is level with the box on that axis.
// Between the moments the point crosses a face plane the sum is one quadratic, least at its vertex.
struct Closest {
  float distanceSquared;
  float t;  // along the segment
};

Closest SegmentBoxClosest(const Vec3& p0, const Vec3& p1, const Solid& box) {
  const glm::mat3 toBox = glm::transpose(box.axes);
  const Vec3 start = toBox * (p0 - box.center);
  const Vec3 run = toBox * (p1 - p0);
  std::array<float, 8> cuts{};
  std::size_t count = 0;
  cuts[count++] = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (run[i] == 0.0f) continue;
    for (const float face : {-box.half[i], box.half[i]}) {
      const float t = (face - start[i]) / run[i];
      if (t > 0.0f && t < 1.0f) cuts[count++] = t;
    }
  }
  cuts[count++] = 1.0f;
  std::sort(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(count));

  Closest least{std::numeric_limits<float>::max(), 0.0f};
  for (std::size_t k = 0; k + 1 < count; ++k) {
    const float from = cuts[k];
    const float to = cuts[k + 1];
    // The face plane the point is beyond on each axis throughout this stretch, if any.
    const Vec3 middle = start + run * (0.5f * (from + to));
    std::array<bool, 3> beyond{};
    Vec3 face(0.0f);
    float a = 0.0f;
    float b = 0.0f;
    for (int i = 0; i < 3; ++i) {
      beyond[i] = std::abs(middle[i]) > box.half[i];
      if (!beyond[i]) continue;
      face[i] = std::copysign(box.half[i], middle[i]);
      a += run[i] * run[i];
      b += run[i] * (start[i] - face[i]);
    }
    const float t = a > 0.0f ? std::clamp(-b / a, from, to) : from;
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
      if (beyond[i]) sum += Square(start[i] + run[i] * t - face[i]);
    }
    if (sum < least.distanceSquared) least = Closest{sum, t};
  }
  return least;
}

float SegmentBoxDistanceSquared(const Vec3& p0, const Vec3& p1, const Solid& box) {
  return SegmentBoxClosest(p0, p1, box).distanceSquared;
}

// Separating axes: the six face normals and the nine edge-against-edge directions, after
// Ericson 4.4.1. Projections that only meet part the boxes.
bool BoxesOverlap(const Solid& a, const Solid& b) {
  glm::mat3 turn;     // turn[j][i]: a's axis i against b's axis j
  glm::mat3 absTurn;  // the same, unsigned
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      turn[j][i] = glm::dot(a.axes[i], b.axes[j]);
      absTurn[j][i] = std::abs(turn[j][i]);
    }
  }
  const Vec3 offset = glm::transpose(a.axes) * (b.center - a.center);
  for (int i = 0; i < 3; ++i) {
    const float reach = a.half[i] + glm::dot(Vec3(absTurn[0][i], absTurn[1][i], absTurn[2][i]), b.half);
    if (std::abs(offset[i]) >= reach) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float reach = glm::dot(absTurn[j], a.half) + b.half[j];
    if (std::abs(glm::dot(turn[j], offset)) >= reach) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float reachA = a.half[i1] * (absTurn[j][i2] + kEdgeAxisSlack) + a.half[i2] * (absTurn[j][i1] + kEdgeAxisSlack);
      const float reachB = b.half[j1] * (absTurn[j2][i] + kEdgeAxisSlack) + b.half[j2] * (absTurn[j1][i] + kEdgeAxisSlack);
      const float along = offset[i2] * turn[j][i1] - offset[i1] * turn[j][i2];
      if (std::abs(along) >= reachA + reachB) return false;
    }
  }
  return true;
}

float ExtentAlong(const Solid& box, const Vec3& direction) {
  return box.half.x * std::abs(glm::dot(box.axes[0], direction)) + box.half.y * std::abs(glm::dot(box.axes[1], direction)) +
         box.half.z * std::abs(glm::dot(box.axes[2], direction));
}

// Edges closer to parallel than this give no axis of their own: a face axis stands in for it.
constexpr float kShortestEdgeAxis = 1e-3f;

Gap BoxGap(const Solid& a, const Solid& box) {
  const Vec3 between = a.center - box.center;
  Gap widest{-std::numeric_limits<float>::max(), Vec3(0.0f, 1.0f, 0.0f)};
  const auto consider = [&](const Vec3& axis) {
    const float along = glm::dot(between, axis);
    const float gap = std::abs(along) - ExtentAlong(a, axis) - ExtentAlong(box, axis);
    if (gap > widest.distance) widest = Gap{gap, along < 0.0f ? -axis : axis};
  };
  for (int i = 0; i < 3; ++i) {
    consider(a.axes[i]);
    consider(box.axes[i]);
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const Vec3 cross = glm::cross(a.axes[i], box.axes[j]);
      const float length = glm::length(cross);
      if (length > kShortestEdgeAxis) consider(cross / length);
    }
  }
  return widest;
}

Gap RoundGap(const Solid& a, const Solid& box) {
  const Vec3 p0 = a.center - a.axis;
  const Vec3 p1 = a.center + a.axis;
  const Closest closest = SegmentBoxClosest(p0, p1, box);
  const Vec3 point = p0 + (p1 - p0) * closest.t;
  const Vec3 local = glm::clamp(glm::transpose(box.axes) * (point - box.center), -box.half, box.half);
  const Vec3 away = point - (box.center + box.axes * local);
  const float distance = std::sqrt(closest.distanceSquared);
  // The segment itself inside: deeper than the radius, out along the nearest face.
  if (distance <= 0.0f) return Gap{-a.radius, BoxGap(Solid::Box(point, box.axes, Vec3(0.0f)), box).normal};
  return Gap{distance - a.radius, away / distance};
}

}  // namespace

float Reach(const Solid& solid) {
  return solid.kind == Solid::Kind::Box ? glm::length(solid.half) : glm::length(solid.axis) + solid.radius;
}

Gap GapToBox(const Solid& a, const Solid& box) { return a.kind == Solid::Kind::Box ? BoxGap(a, box) : RoundGap(a, box); }

Solid Solid::Box(const Vec3& center, const glm::mat3& axes, const Vec3& half) {
  Solid box;
  box.kind = Kind::Box;
  box.center = center;
  box.axes = axes;
  box.half = half;
  return box;
}

Solid Solid::Ball(const Vec3& center, float radius) { return Capsule(center, Vec3(0.0f), radius); }

Solid Solid::Capsule(const Vec3& center, const Vec3& axis, float radius) {
  Solid round;
  round.kind = Kind::Round;
  round.center = center;
  round.axis = axis;
  round.radius = radius;
  return round;
}

bool Overlaps(const Solid& a, const Solid& b) {
  if (a.kind == Solid::Kind::Box && b.kind == Solid::Kind::Box) return BoxesOverlap(a, b);
  if (a.kind == Solid::Kind::Box) return Overlaps(b, a);
  const Vec3 a0 = a.center - a.axis;
  const Vec3 a1 = a.center + a.axis;
  if (b.kind == Solid::Kind::Box) return SegmentBoxDistanceSquared(a0, a1, b) < Square(a.radius);
  return SegmentSegmentDistanceSquared(a0, a1, b.center - b.axis, b.center + b.axis) < Square(a.radius + b.radius);
}

}  // namespace engine::internal
