// The hook order promised in Component.hpp, recorded call by call.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.hpp"

namespace {

// Shared by all recorders and compared as a whole, so the order of entries matters. Tests clear it
// again after their preparations, to leave only the calls they are about.
std::vector<std::string> calls;

class Recorder : public engine::Component {
 public:
  std::string label = "?";
  void onCreate() override { calls.push_back(label + ".onCreate"); }
  void onEnabled() override { calls.push_back(label + ".onEnabled"); }
  void onBegin() override { calls.push_back(label + ".onBegin"); }
  void onPhysicsStep() override { calls.push_back(label + ".onPhysicsStep"); }
  void onFrame() override { calls.push_back(label + ".onFrame"); }
  void onLateFrame() override { calls.push_back(label + ".onLateFrame"); }
  void onDisabled() override { calls.push_back(label + ".onDisabled"); }
  void onDestroyed() override { calls.push_back(label + ".onDestroyed"); }
  static void Describe(engine::TypeBuilder<Recorder>& t) {
    t.Name("Recorder");
    // As a described field the label is carried over to a spawned copy, which therefore logs under
    // the original's label until it is given its own.
    t.Field("label", &Recorder::label);
  }
};

class HookOrderTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  engine::World world;
};

TEST_F(HookOrderTest, ScenePartsAllCreateBeforeAnyBegins) {
  {
    // Closing the batch at the end of the block runs the creation that was held back, by which
    // time both labels are set and appear in the log.
    engine::World::CreationBatch batch(world);
    auto& a = world.CreateObject("A");
    a.AddComponent<Recorder>().label = "a";
    auto& b = world.CreateObject("B", &a);
    b.AddComponent<Recorder>().label = "b";
    EXPECT_TRUE(calls.empty()) << "nothing runs while the batch is open";
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"a.onCreate", "a.onEnabled", "b.onCreate", "b.onEnabled"}));
  calls.clear();
  // With the step as long as the frame, one Advance makes exactly one physics step, so each hook
  // appears once per recorder.
  world.SetFixedDeltaTime(0.02f);
  world.Advance(0.02f);
  // Each phase goes through both objects before the next phase starts, parent ahead of child.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.onBegin", "b.onBegin", "a.onPhysicsStep", "b.onPhysicsStep",
                                             "a.onFrame", "b.onFrame", "a.onLateFrame", "b.onLateFrame"}));
}

TEST_F(HookOrderTest, DestroyEndsWithDisabledThenDestroyedAndNoMoreHooks) {
  auto& a = world.CreateObject("A");
  a.AddComponent<Recorder>().label = "a";
  // This frame gets creation and onBegin out of the way, so the log compared below holds only what
  // the destruction causes. The Advance after Destroy would reveal any late frame hook.
  world.Advance(0.02f);
  calls.clear();
  world.Destroy(a);
  world.Advance(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.onDisabled", "a.onDestroyed"}));
}

// Destroys its target and then turns it on again, all inside one frame.
class DestroysThenReactivates : public engine::Component {
 public:
  engine::Object* target = nullptr;
  bool targetActiveAfter = true;
  void onFrame() override {
    if (!target) return;
    world().Destroy(*target);
    target->SetActive(true);
    targetActiveAfter = target->activeInHierarchy();
    // Cleared so that this acts in one frame only and the pointer is not followed once the
    // object's memory is released.
    target = nullptr;
  }
};

TEST_F(HookOrderTest, ADestroyedObjectTurnedOnAgainGetsNoMoreHooks) {
  auto& doomed = world.CreateObject("Doomed");
  doomed.AddComponent<Recorder>().label = "d";
  auto& killer = world.CreateObject("Killer").AddComponent<DestroysThenReactivates>();
  world.Advance(0.02f);
  // Turned off ahead of the clear, so its onDisabled is not in the compared log. Had the later
  // SetActive(true) taken effect, an onEnabled would appear beside onDestroyed.
  doomed.SetActive(false);
  calls.clear();
  killer.target = &doomed;
  world.Advance(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"d.onDestroyed"}));
  EXPECT_FALSE(killer.targetActiveAfter);
}

TEST_F(HookOrderTest, InactiveObjectIsCreatedWhenFirstActivated) {
  auto& parent = world.CreateObject("Parent");
  // The parent is off before the child gets its component, so even onCreate has to wait, and the
  // label is set by then.
  parent.SetActive(false);
  auto& child = world.CreateObject("Child", &parent);
  child.AddComponent<Recorder>().label = "c";
  world.Advance(0.02f);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  // Both hooks run inside SetActive, without waiting for a frame; onBegin comes with the next
  // Advance.
  EXPECT_EQ(calls, (std::vector<std::string>{"c.onCreate", "c.onEnabled"}));
  world.Advance(0.02f);
  // The log was not cleared, so entries 0 and 1 are still the creation and the enabling.
  EXPECT_EQ(calls[2], "c.onBegin");
  calls.clear();
  parent.SetActive(false);
  world.Advance(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.onDisabled"})) << "no frame hooks while inactive";
}

// A component left waiting on an inactive object for a few frames begins at the first frame after
// its object becomes active, however that happens; one destroyed while waiting never begins.
TEST_F(HookOrderTest, WaitingComponentBeginsOnceItsObjectTurnsActive) {
  enum class Way { ItsOwnFlag, ItsParentsFlag, MovedUnderAnActiveParent, DestroyedWhileWaiting };
  const std::pair<Way, const char*> ways[] = {{Way::ItsOwnFlag, "its own flag"},
                                              {Way::ItsParentsFlag, "its parent's flag"},
                                              {Way::MovedUnderAnActiveParent, "moved under an active parent"},
                                              {Way::DestroyedWhileWaiting, "destroyed while waiting"}};
  for (const auto& [way, name] : ways) {
    SCOPED_TRACE(name);
    // Hides the fixture's world, so each way starts with no objects left from the one before.
    engine::World world;
    calls.clear();
    // Created while active, put away before its first frame.
    auto& shelf = world.CreateObject("Shelf");
    auto& stage = world.CreateObject("Stage");
    // For the move, the object starts under the active stage, goes under the shelf and later comes
    // back. In the other cases it starts on the shelf.
    auto& waiting = world.CreateObject("Waiting", way == Way::MovedUnderAnActiveParent ? &stage : &shelf);
    waiting.AddComponent<Recorder>().label = "w";
    switch (way) {
      case Way::ItsOwnFlag: waiting.SetActive(false); break;
      case Way::MovedUnderAnActiveParent:
        // The shelf is off before the object is moved there, so the move alone makes it inactive,
        // its own flag staying on.
        shelf.SetActive(false);
        waiting.SetParent(&shelf);
        break;
      default: shelf.SetActive(false); break;
    }
    // Several frames, so that the component has to stay waiting beyond the first frame in which it
    // could have begun.
    for (int frame = 0; frame < 3; ++frame) world.Advance(0.02f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "w.onBegin"), 0);
    switch (way) {
      case Way::ItsOwnFlag: waiting.SetActive(true); break;
      case Way::ItsParentsFlag: shelf.SetActive(true); break;
      case Way::MovedUnderAnActiveParent: waiting.SetParent(&stage); break;
      case Way::DestroyedWhileWaiting: world.Destroy(waiting); break;
    }
    // The first frame should bring the onBegin, and the second would show it if it came twice.
    world.Advance(0.02f);
    world.Advance(0.02f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "w.onBegin"), way == Way::DestroyedWhileWaiting ? 0 : 1);
  }
}

// A spawned copy is created inside the spawn call and begins before its first step, so fields
// set right after spawning are seen in onBegin.
class SeesFieldAtBegin : public engine::Component {
 public:
  int value = 0;
  // -1 differs from the default value 0 and from the 7 set after spawning, so the result tells a
  // begin that never came from one that came too early.
  int seenAtBegin = -1;
  void onBegin() override { seenAtBegin = value; }
  static void Describe(engine::TypeBuilder<SeesFieldAtBegin>& t) { t.Field("value", &SeesFieldAtBegin::value); }
};

TEST_F(HookOrderTest, SpawnedCopyCreatesAtOnceAndBeginsBeforeFirstStep) {
  auto& original = world.CreateObject("Template");
  original.AddComponent<Recorder>().label = "t";
  original.AddComponent<SeesFieldAtBegin>();
  calls.clear();
  auto& copy = world.Spawn(original);
  copy.GetComponent<Recorder>()->label = "copy";
  EXPECT_EQ(calls, (std::vector<std::string>{"t.onCreate", "t.onEnabled"})) << "onCreate ran inside Spawn, before the label was set";
  // Set after Spawn has returned and before the first Advance, the span in which a caller can
  // still prepare a copy ahead of its onBegin.
  copy.GetComponent<SeesFieldAtBegin>()->value = 7;
  calls.clear();
  world.Advance(0.02f);
  EXPECT_EQ(calls.front(), "t.onBegin");  // the template's own begin
  EXPECT_EQ(copy.GetComponent<SeesFieldAtBegin>()->seenAtBegin, 7);
  // The new label shows that onBegin ran after the relabelling, unlike onCreate, which was logged
  // under the old one.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "copy.onBegin"), calls.end());
}

// A component overriding no per-frame hook is never scheduled for them.
class Idle : public engine::Component {};
class Busy : public engine::Component {
 public:
  void onFrame() override {}
};

TEST(HookMask, OnlyOverriddenPerFrameHooksAreScheduled) {
  EXPECT_EQ(engine::TypeOf<Idle>().hooks, engine::kHookNone);
  // An empty override still counts: the mask depends on whether a hook is overridden, not on what
  // it does.
  EXPECT_EQ(engine::TypeOf<Busy>().hooks, engine::kHookFrame);
  // The mask is built from bits. Recorder also overrides onCreate, onBegin and others, but only
  // its three per-frame hooks appear here.
  EXPECT_EQ(engine::TypeOf<Recorder>().hooks, engine::kHookFrame | engine::kHookPhysicsStep | engine::kHookLateFrame);
}

}  // namespace
