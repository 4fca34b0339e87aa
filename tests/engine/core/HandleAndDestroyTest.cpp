/*
 * Checks the life and the hierarchy of objects in a world: handles that turn empty, immediate and
 * delayed destruction, roots that outlive a scene, and the order and placement of children. Time
 * moves only when a test calls Advance, so each test decides in which frame a change falls.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"

namespace {

class Marker : public engine::Component {
 public:
  int frames = 0;
  void onFrame() override { ++frames; }
};

TEST(Handles, ReadEmptyOnceTheTargetIsDestroyed) {
  engine::World world;
  auto& object = world.CreateObject("A");
  auto& marker = object.AddComponent<Marker>();
  engine::Handle<engine::Object> objectHandle(object);
  engine::Handle<Marker> componentHandle(marker);
  engine::Handle<engine::Transform> transformHandle(object.transform());
  EXPECT_TRUE(objectHandle && componentHandle && transformHandle);
  // Only the object is named, but handles to its component and its transform turn empty with it.
  // The plain references above must not be used from here on.
  world.Destroy(object);
  EXPECT_FALSE(objectHandle);
  EXPECT_FALSE(componentHandle);
  EXPECT_FALSE(transformHandle);
  EXPECT_EQ(world.Find("A"), nullptr) << "absent at once, before the frame ends";
  world.Advance(0.02f);
  EXPECT_FALSE(objectHandle) << "still empty after the memory is released";
}

TEST(Destroy, ObjectDestroyedDuringFrameGetsNoFurtherHooks) {
  engine::World world;
  struct Killer : engine::Component {
    engine::Handle<engine::Object> victim;
    void onFrame() override {
      // Once the victim is destroyed the handle tests false, so a further frame would not destroy
      // it again.
      if (victim) world().Destroy(*victim);
    }
  };
  auto& killer = world.CreateObject("Killer").AddComponent<Killer>();
  auto& victimObject = world.CreateObject("Victim");
  struct Witness : engine::Component {
    // Points to a counter outside the world, because the witness is gone by the time the count is
    // checked.
    int* frames = nullptr;
    void onFrame() override { ++*frames; }
  };
  int victimFrames = 0;
  victimObject.AddComponent<Witness>().frames = &victimFrames;
  killer.victim = victimObject;
  world.Advance(0.02f);
  EXPECT_EQ(victimFrames, 0) << "destroyed earlier in the same frame";
}

TEST(Destroy, DelayedDestroyHappensAfterTheDelay) {
  engine::World world;
  auto& object = world.CreateObject("A");
  engine::Handle<engine::Object> handle(object);
  world.Destroy(object, 0.5f);
  // 29 steps of 1/60 s make about 0.483 s, short of the delay, and two more make about 0.517 s.
  // Checking on both sides of step 30 keeps rounding from deciding the result.
  for (int i = 0; i < 29; ++i) world.Advance(1.0f / 60.0f);
  EXPECT_TRUE(handle);
  for (int i = 0; i < 2; ++i) world.Advance(1.0f / 60.0f);
  EXPECT_FALSE(handle);
}

TEST(Destroy, KeptAliveRootsSurviveSceneReplacement) {
  engine::World world;
  auto& kept = world.CreateObject("Kept");
  world.CreateObject("Child", &kept);
  auto& scene = world.CreateObject("Scene");
  // Only the root is marked; its child survives along with it.
  world.KeepAlive(kept);
  engine::Handle<engine::Object> keptHandle(kept), sceneHandle(scene);
  world.DestroySceneObjects();
  EXPECT_TRUE(keptHandle);
  EXPECT_NE(world.Find("Kept/Child"), nullptr);
  EXPECT_FALSE(sceneHandle);
}

TEST(Hierarchy, QueriesReturnActiveComponentsInHierarchyOrder) {
  engine::World world;
  auto& root = world.CreateObject("Root");
  auto& a = world.CreateObject("A", &root);
  auto& a1 = world.CreateObject("A1", &a);
  auto& b = world.CreateObject("B", &root);
  auto& hidden = world.CreateObject("Hidden", &root);
  hidden.SetActive(false);
  Marker* inRoot = &root.AddComponent<Marker>();
  Marker* inB = &b.AddComponent<Marker>();
  Marker* inA1 = &a1.AddComponent<Marker>();
  Marker* inHidden = &hidden.AddComponent<Marker>();
  // The order is depth first: A1 lies under A and so comes before B, although B got its marker
  // earlier. Passing true also takes in inactive objects.
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{inRoot, inA1, inB}));
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{inRoot, inA1, inB, inHidden}));
  EXPECT_EQ(world.Find("Root/A/A1"), &a1);
}

TEST(Hierarchy, ReparentingKeepsWorldOrLocalPlacement) {
  engine::World world;
  auto& parent = world.CreateObject("Parent");
  parent.transform().SetPosition({10, 0, 0});
  auto& child = world.CreateObject("Child");
  child.transform().SetPosition({1, 2, 3});
  // With true the world position stays, so the local x becomes 1 - 10 = -9. Detaching with false
  // keeps that local position, which without a parent is the world position too.
  child.SetParent(&parent, true);
  EXPECT_TRUE(engine::ApproximatelyEqual(child.transform().position(), {1, 2, 3}));
  EXPECT_TRUE(engine::ApproximatelyEqual(child.transform().localPosition(), {-9, 2, 3}));
  child.SetParent(nullptr, false);
  EXPECT_TRUE(engine::ApproximatelyEqual(child.transform().position(), {-9, 2, 3}));
}

TEST(Hierarchy, ParentMoveUpdatesCachedChildWorldPosition) {
  engine::World world;
  auto& parent = world.CreateObject("Parent");
  auto& child = world.CreateObject("Child", &parent);
  child.transform().SetLocalPosition({0, 0, 1});
  // Reading the position before the parent moves fills any cached value, so the checks below would
  // notice a stale one.
  EXPECT_TRUE(engine::ApproximatelyEqual(child.transform().position(), {0, 0, 1}));
  parent.transform().SetRotation(engine::EulerDegrees({0, 90, 0}));
  parent.transform().SetPosition({5, 0, 0});
  // A yaw of 90 degrees turns the local (0, 0, 1) into (1, 0, 0), and the parent's 5 makes x = 6.
  EXPECT_NEAR(child.transform().position().x, 6.0f, 1e-5f);
  EXPECT_NEAR(child.transform().position().z, 0.0f, 1e-5f);
}

}  // namespace
