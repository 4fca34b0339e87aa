/*
 * Drives a World by hand, mostly in frames of 1/60 s, and compares what components and systems
 * recorded with the game time that has passed. Components note when their timers fire and how far
 * their sequences got; systems note their EndFrame calls. The random test draws from the one
 * shared generator, so it seeds that before it compares draws.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"

namespace {

TEST(Loop, PhysicsStepsCatchUpWithFrameTime) {
  engine::World world;
  // Sixty frames of 1/60 s make 1 s, which holds 1 / 0.02 = 50 steps, so at least ten frames run
  // no physics step.
  world.SetFixedDeltaTime(0.02f);
  for (int i = 0; i < 60; ++i) world.Advance(1.0f / 60.0f);
  EXPECT_EQ(world.time().physicsStepCount, 50u);
  EXPECT_EQ(world.time().frameCount, 60u);
  EXPECT_NEAR(world.time().time, 1.0, 1e-6);
}

class Ticker : public engine::Component {
 public:
  std::vector<double> ticks;
  void onCreate() override {
    // The callback captures this, so it must not fire once the component is gone.
    InvokeRepeating([this] { ticks.push_back(world().time().time); }, 1.0f, 1.0f);
  }
};

TEST(Timers, RepeatFromFirstDelayAtPeriodAndEndWithOwner) {
  engine::World world;
  auto& object = world.CreateObject("T");
  auto& ticker = object.AddComponent<Ticker>();
  // The 181st frame goes just past 3 s, so rounding in the sum of 1/60 cannot push the third tick
  // out of the loop; the fourth is due only at 4 s.
  for (int i = 0; i < 60 * 3 + 1; ++i) world.Advance(1.0f / 60.0f);
  ASSERT_EQ(ticker.ticks.size(), 3u);
  // A tick can land up to a frame late, and a frame is about 0.0167 s, hence the tolerance of
  // 0.02.
  EXPECT_NEAR(ticker.ticks[0], 1.0, 0.02);
  EXPECT_NEAR(ticker.ticks[2], 3.0, 0.02);
  ticker.CancelAllTimers();
  // Two more seconds would bring the ticks due at 4 s and 5 s if the timer were still set.
  for (int i = 0; i < 120; ++i) world.Advance(1.0f / 60.0f);
  EXPECT_EQ(ticker.ticks.size(), 3u);
}

class Sequencer : public engine::Component {
 public:
  std::vector<std::string> steps;
  // Each push marks a wait that was passed, so the size of steps tells where the coroutine stands.
  // It reaches steps through this, so resuming it after the component is destroyed would touch
  // dead memory.
  engine::Sequence Run() {
    steps.push_back("start");
    co_await engine::WaitForSeconds{0.5f};
    steps.push_back("half");
    co_await engine::NextFrame{};
    steps.push_back("next");
  }
};

TEST(Sequences, WaitGameTimeAndEndWithTheirOwner) {
  engine::World world;
  auto& object = world.CreateObject("S");
  auto& sequencer = object.AddComponent<Sequencer>();
  sequencer.StartSequence(sequencer.Run());
  EXPECT_EQ(sequencer.steps, (std::vector<std::string>{"start"})) << "runs at once up to its first wait";
  // After 29 frames 0.483 s have passed, short of the 0.5 s wait; the thirtieth frame completes
  // it.
  for (int i = 0; i < 29; ++i) world.Advance(1.0f / 60.0f);
  EXPECT_EQ(sequencer.steps.size(), 1u);
  world.Advance(1.0f / 60.0f);
  EXPECT_EQ(sequencer.steps.size(), 2u);
  world.Advance(1.0f / 60.0f);
  EXPECT_EQ(sequencer.steps.size(), 3u);

  auto& other = world.CreateObject("S2").AddComponent<Sequencer>();
  other.StartSequence(other.Run());
  // The sequence is still in its half-second wait here, and the loop below runs a full second.
  world.Destroy(other.object());
  for (int i = 0; i < 60; ++i) world.Advance(1.0f / 60.0f);  // must not resume a dead owner's sequence
}

TEST(Random, SameSeedSameDrawsAndRangesHold) {
  auto& random = engine::Random::Shared();
  random.Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(random.Range(999, 9999));
  random.Seed(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(random.Range(999, 9999), first[i]);
  for (int i = 0; i < 10000; ++i) {
    // The whole-number range leaves out its upper end, so only 0, 1 and 2 may come; the float
    // range may return its upper end.
    const int value = random.Range(0, 3);
    ASSERT_TRUE(value >= 0 && value < 3);
    const float f = random.Range(1.0f, 1.2f);
    ASSERT_TRUE(f >= 1.0f && f <= 1.2f);
    ASSERT_LE(glm::length(random.InsideUnitCircle()), 1.0f);
  }
}

}  // namespace

namespace {

// Systems that outlive their world must not reach into it; they ask first.
TEST(WorldLifetime, SystemsCanTellWhetherTheirWorldStillExists) {
  struct Counting : engine::WorldSystem {
    int frames = 0;
    void EndFrame() override { ++frames; }
  };
  Counting system;
  auto world = std::make_unique<engine::World>();
  // After the reset this pointer dangles: it may be looked up by value but not followed.
  const engine::World* address = world.get();
  world->AddSystem(system);
  world->Advance(1.0f / 60.0f);
  EXPECT_EQ(system.frames, 1);
  EXPECT_TRUE(engine::World::Exists(address));
  world.reset();
  EXPECT_FALSE(engine::World::Exists(address));
}

// A system that changes the list while the world runs it changes what the next pass calls.
TEST(WorldSystems, AddedOrRemovedOnTheWayCountFromTheNextPass) {
  struct Recording : engine::WorldSystem {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    std::function<void()> onEnd;
    void EndFrame() override {
      calls->push_back(name);
      // The exchange empties onEnd before calling it, so the change to the list happens in the
      // first pass only.
      if (onEnd) std::exchange(onEnd, nullptr)();
    }
  };
  engine::World world;
  std::vector<std::string> calls;
  Recording a, b, c;
  a.calls = b.calls = c.calls = &calls;
  a.name = "a";
  b.name = "b";
  c.name = "c";
  world.AddSystem(a);
  world.AddSystem(b);
  a.onEnd = [&] {
    world.RemoveSystem(b);
    world.AddSystem(c);
  };
  world.Advance(1.0f / 60.0f);
  // Although a has already removed b and added c, this pass still calls b and not yet c.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  calls.clear();
  world.Advance(1.0f / 60.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

}  // namespace

