// World placement read through position() or rotation() alone must match what the full matrix
// gives bit for bit, and reading it must not hide later moves from counts and watchers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/World.hpp"

namespace {

using engine::Quat;
using engine::Vec3;

// Compares bytes, so 0.0f and -0.0f count as different although == calls them equal. It suits only
// types without padding, whose bytes would be arbitrary.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Text for failure messages. It prints six decimals, so two vectors that differ only in their last
// bits can read the same.
std::string Describe(const Vec3& v) {
  return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z) + (std::signbit(v.x) ? " (x<0)" : "");
}

struct Placement {
  Vec3 position;
  Vec3 eulerDegrees;
  Vec3 scale;
};

TEST(TransformPlacement, MatchesTheMatrixBitForBitDownAChain) {
  // Each row is placed under the one before it, so negative zeros, uneven scales and turns pile up
  // along the chain.
  const std::vector<Placement> placements = {
      {{0.0f, 0.0f, 0.0f}, {0, 0, 0}, {1, 1, 1}},
      {{-0.0f, 1.5f, -0.0f}, {0, 0, 0}, {1, 1, 1}},
      {{3.1f, -0.7f, 12.25f}, {0, 37, 0}, {1, 1, 1}},
      {{0.1f, 0.2f, 0.3f}, {13, -71, 29}, {0.3f, 2.7f, 1.1f}},
      {{-4.9f, 0.0f, 7.77f}, {-90, 45, 180}, {1.5f, 1.5f, 1.5f}},
      {{1e-3f, -1e4f, 0.333f}, {5, 5, 5}, {0.01f, 3, 0.5f}},
  };
  engine::World world;
  // Null makes the first link a root; afterwards each link is the parent of the next, so the index
  // in chain is the depth.
  engine::Object* parent = nullptr;
  std::vector<engine::Object*> chain;
  for (const Placement& placement : placements) {
    engine::Object& object = world.CreateObject("Link", parent);
    object.transform().SetLocal(placement.position, engine::EulerDegrees(placement.eulerDegrees), placement.scale);
    chain.push_back(&object);
    parent = &object;
  }
  // Twice: first with everything dirty, then after the root moved again.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t depth = 0; depth < chain.size(); ++depth) {
      const engine::Transform& transform = chain[depth]->transform();
      // Rotation and position are read before LocalToWorld, which brings the matrix up to date.
      // Asking for the matrix first would leave the short way untested.
      const Quat quickRotation = transform.rotation();
      const Vec3 quick = transform.position();
      // The matrix is stored by columns, and column 3 holds the translation.
      const Vec3 full = Vec3(transform.LocalToWorld()[3]);
      EXPECT_TRUE(SameBits(quickRotation, transform.rotation())) << "pass " << pass << ", depth " << depth;
      EXPECT_TRUE(SameBits(quick, full)) << "pass " << pass << ", depth " << depth << ": " << Describe(quick)
                                         << " versus " << Describe(full);
      // The position is read again now that the matrix has been worked out, and must still have
      // the same bits.
      EXPECT_TRUE(SameBits(transform.position(), full)) << "up to date, depth " << depth;
    }
    // Moving the root makes the world placement of the whole chain out of date for the second
    // pass.
    chain.front()->transform().SetLocalPosition({-0.0f, 2.0f, -3.5f});
  }
}

class CountingWatcher : public engine::TransformWatcher {
 public:
  int told = 0;
  void OnTransformChanged() override { ++told; }
};

TEST(TransformPlacement, ReadingOnlyThePositionStillLetsLaterMovesReachChildren) {
  engine::World world;
  engine::Object& root = world.CreateObject("Root");
  engine::Object& child = world.CreateObject("Child", &root);
  child.transform().SetLocalPosition({0, 1, 0});
  CountingWatcher watcher;
  child.transform().SetWatcher(&watcher);

  root.transform().SetLocalPosition({1, 0, 0});
  // Reads the position alone, without the matrix: (1, 0, 0) from the root plus the child's own (0,
  // 1, 0).
  EXPECT_EQ(child.transform().position(), Vec3(1, 1, 0));
  const unsigned long long countAfterRead = child.transform().changeCount();
  const int toldAfterRead = watcher.told;

  root.transform().SetLocalPosition({2, 0, 0});
  // If that read left the child looking out of date already, a later move of the root could pass
  // it by, and neither the count nor the watcher would notice.
  EXPECT_GT(child.transform().changeCount(), countAfterRead) << "a move after the read is counted";
  EXPECT_GT(watcher.told, toldAfterRead) << "a move after the read is told";
  EXPECT_EQ(child.transform().position(), Vec3(2, 1, 0));
  // The watcher is declared after the world and so is destroyed before it; detaching keeps the
  // transform from holding a dead pointer.
  child.transform().SetWatcher(nullptr);
}

}  // namespace
