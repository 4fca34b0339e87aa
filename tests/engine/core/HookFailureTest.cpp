// A hook, timer or timed sequence that throws: reported with its object's path, its component
// disabled for good, everything else playing on.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace {

// The call in which a Thrower fails. SequenceStart fails before the first wait of the sequence,
// SequenceLater after a wait.
enum class Where { Create, Begin, PhysicsStep, Frame, LateFrame, Timer, SequenceStart, SequenceLater };

// Throws from one place; counts every call it gets after that.
class Thrower : public engine::Component {
 public:
  Where where = Where::Frame;
  int callsAfterThrow = 0;
  bool thrown = false;
  bool disabled = false;
  bool destroyed = false;

  void onCreate() override {
    Maybe(Where::Create);
    // The timer and the sequence are started only in the cases that need them, so no other case
    // has extra calls that could blur its count.
    if (where == Where::Timer) InvokeRepeating([this] { Maybe(Where::Timer); }, 0.1f, 0.1f);
    if (where == Where::SequenceStart || where == Where::SequenceLater) StartSequence(Run());
  }
  void onBegin() override { Maybe(Where::Begin); }
  void onPhysicsStep() override { Maybe(Where::PhysicsStep); }
  void onFrame() override { Maybe(Where::Frame); }
  void onLateFrame() override { Maybe(Where::LateFrame); }
  void onDisabled() override { disabled = true; }
  void onDestroyed() override { destroyed = true; }

  static void Describe(engine::TypeBuilder<Thrower>& type) { type.Name("Thrower"); }

 private:
  // The flag is checked first, so after the failure a call is counted and does not throw again. A
  // component that went on running would then show up in callsAfterThrow.
  void Maybe(Where here) {
    if (thrown) {
      ++callsAfterThrow;
      return;
    }
    if (here != where) return;
    // Set before the throw, since nothing after it runs.
    thrown = true;
    // What a particle pool of two billion entries ends in.
    throw std::bad_alloc();
  }
  engine::Sequence Run() {
    Maybe(Where::SequenceStart);
    for (;;) {
      co_await engine::WaitForSeconds{0.1f};
      Maybe(Where::SequenceLater);
    }
  }
};

class Counter : public engine::Component {
 public:
  int frames = 0;
  void onFrame() override { ++frames; }
};

struct Case {
  Where where;
  const char* hook;
};
// GoogleTest finds this function through the argument's namespace and prints the name of the hook
// instead of the raw bytes of the case.
void PrintTo(const Case& value, std::ostream* out) { *out << value.hook; }

class HookFailure : public ::testing::TestWithParam<Case> {
 protected:
  // The sink captures this, so TearDown has to put the previous one back before the fixture goes
  // away. The message is copied into a string because a view does not own its text.
  void SetUp() override {
    previous_ = engine::SetLogSink([this](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
  }
  void TearDown() override { engine::SetLogSink(previous_); }
  std::vector<std::string> errors;

 private:
  engine::LogSink previous_;
};

TEST_P(HookFailure, IsReportedWithThePathAndDisablesOnlyThatComponent) {
  engine::World world;
  world.SetFixedDeltaTime(0.02f);
  auto& yard = world.CreateObject("Yard");
  auto& other = world.CreateObject("Other").AddComponent<Counter>();
  Thrower* bush = nullptr;
  {
    // The batch holds back onCreate until the block ends, so where is set before any hook reads
    // it. Otherwise onCreate would see the default, Frame, and start neither timer nor sequence.
    engine::World::CreationBatch batch(world);
    bush = &world.CreateObject("Bush 1", &yard).AddComponent<Thrower>();
    bush->where = GetParam().where;
  }
  // 60 frames of 1/60 s make one second, long enough for physics steps of 0.02 s and for waits of
  // 0.1 s to come round several times. An exception leaving Advance fails the test at once.
  for (int i = 0; i < 60; ++i) ASSERT_NO_THROW(world.Advance(1.0f / 60.0f));

  EXPECT_TRUE(bush->thrown);
  EXPECT_TRUE(bush->IsFaulted());
  EXPECT_EQ(bush->callsAfterThrow, 0) << "a disabled component gets no more hooks, timers or steps";
  EXPECT_EQ(other.frames, 60) << "the rest of the scene plays on";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Thrower on \"Yard/Bush 1\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().hook), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("bad_alloc"), std::string::npos) << errors[0];
  // In these two cases the throw comes inside onCreate, ahead of onEnabled, so there is nothing to
  // disable and no onDisabled is expected.
  const bool failedBeforeEnabled = GetParam().where == Where::Create || GetParam().where == Where::SequenceStart;
  EXPECT_EQ(bush->disabled, !failedBeforeEnabled) << "an enabled component hears it is disabled";

  // Takes the bush along as a child. The pointer is still read afterwards, which relies on Destroy
  // calling onDestroyed at once and leaving the memory in place until later.
  world.Destroy(yard);
  EXPECT_TRUE(bush->destroyed) << "it still hears of its end, to let go of what it registered";
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfCall, HookFailure,
                         ::testing::Values(Case{Where::Create, "onCreate"}, Case{Where::Begin, "onBegin"},
                                           Case{Where::PhysicsStep, "onPhysicsStep"}, Case{Where::Frame, "onFrame"},
                                           Case{Where::LateFrame, "onLateFrame"}, Case{Where::Timer, "timer"},
                                           Case{Where::SequenceStart, "sequence"},
                                           Case{Where::SequenceLater, "sequence"}));

}  // namespace
