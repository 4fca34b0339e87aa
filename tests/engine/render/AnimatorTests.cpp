/*
 * Checks how an Animator picks a clip from its states, moves children by offsets from their rest
 * placement, blends between clips and fires clip events on the components of its object. Most
 * tests build their rig with MakeRig: a root with an EventCounter and an Animator, above one child
 * named Arm. Step runs whole frames of the world, while Advance is called directly where only the
 * animator's own time matters. The last tests need no animator: they sample a clip with a carried
 * cursor and check the errors for broken clip files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "RenderTestSupport.hpp"
#include "engine/render/AnimationClip.hpp"
#include "engine/render/Animator.hpp"

namespace engine {
namespace {

using test::ScratchAssets;
using test::WarningCapture;

// Counts the clip events that reach it.
class EventCounter : public Component {
 public:
  // A clip event names its operation as text, and these are the names it is matched against.
  static void Describe(TypeBuilder<EventCounter>& type) {
    type.Name("EventCounter");
    type.Operation("Ping", &EventCounter::Ping);
    type.Operation("Vanish", &EventCounter::Vanish);
  }
  void Ping() {
    ++pings;
    pingTimes.push_back(static_cast<float>(world().time().time));
  }
  void Vanish() {
    // Counted before the destroy, so that nothing in this component is touched after it.
    ++pings;
    world().Destroy(object());
  }

  int pings = 0;
  std::vector<float> pingTimes;
};

class AnimatorTest : public test::RenderWorldTest {
 protected:
  // An object with an animator and a child "Arm" resting at (1, 0, 0).
  Animator& MakeRig(std::vector<AnimatorState> states) {
    Object& root = world.CreateObject("Rig");
    Object& arm = world.CreateObject("Arm", &root);
    arm.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    counter = &root.AddComponent<EventCounter>();
    Animator& animator = root.AddComponent<Animator>();
    animator.states = std::move(states);
    // Without a blend, a change of state shows in full on the next step; the crossfade test sets
    // its own value.
    animator.crossfade = 0.0f;
    return animator;
  }

  static AssetRef<AnimationClip> Clip(std::shared_ptr<AnimationClip> clip) { return {clip->name(), clip}; }

  // Builds a clip with no tracks, so that it moves nothing and only calls the operation at the
  // given times in seconds.
  static std::shared_ptr<AnimationClip> PingClip(float length, bool loop, std::vector<float> eventTimes,
                                                 const char* operation = "Ping") {
    auto clip = std::make_shared<AnimationClip>("Ping", length, loop);
    for (float time : eventTimes) clip->AddEvent(time, operation);
    return clip;
  }

  // Belongs to the rig built last; each call of MakeRig replaces it.
  EventCounter* counter = nullptr;
};

TEST_F(AnimatorTest, TheFirstStateWhoseParameterIsTruePlaysElseTheDefault) {
  WarningCapture rigHasOnlyAnArm;
  // The order of the states decides: Hit comes before Run, so Strike plays when both are true. The
  // state with an empty parameter is the default.
  Animator& animator = MakeRig({{"Hit", Clip(std::make_shared<AnimationClip>("Strike", 0.45f, true))},
                                {"Run", Clip(std::make_shared<AnimationClip>("Stride", 0.6f, true))},
                                {"", Clip(std::make_shared<AnimationClip>("Rest", 1.0f, true))}});
  struct Case {
    bool run, hit;
    const char* expected;
  };
  // The rows run in order on one animator, so each one also tests the change from the row before
  // it.
  const Case cases[] = {
      {false, false, "Rest"}, {true, false, "Stride"}, {true, true, "Strike"},
      {false, true, "Strike"}, {false, false, "Rest"},
  };
  for (const Case& c : cases) {
    animator.SetBool("Run", c.run);
    animator.SetBool("Hit", c.hit);
    Step(1.0f / 60.0f);
    ASSERT_NE(animator.currentClip(), nullptr);
    EXPECT_EQ(animator.currentClip()->name(), c.expected) << "Run=" << c.run << " Hit=" << c.hit;
  }
  EXPECT_FALSE(animator.GetBool("Hit"));
  EXPECT_FALSE(animator.GetBool("Never")) << "unknown parameters read as false";
}

TEST_F(AnimatorTest, ASpawnedCopyMovesItsOwnChildrenFromItsOwnRest) {
  auto clip = std::make_shared<AnimationClip>("Lift", 1.0f, true);
  // A single key holds its value for the whole clip, so the offset is (0, 1, 0) at any moment.
  clip->AddTrack({"Arm", {{0.0f, {0, 1, 0}}}, {}, {}});
  Animator& original = MakeRig({{"", Clip(clip)}});
  Object& store = world.CreateObject("Templates");
  store.SetActive(false);
  // Under an inactive parent the original is not animated, so its Arm must still be at (1, 0, 0)
  // at the end.
  original.object().SetParent(&store);
  Object& copy = world.Spawn(original.object(), Vec3(5, 0, 0), IdentityRotation());
  // Moved before the first step, so this becomes the copy's rest placement: (2, 0, 0) plus the
  // clip's offset gives (2, 1, 0). The spawn position does not show up, as the check is on local
  // positions.
  copy.Find("Arm")->transform().SetLocalPosition({2, 0, 0});
  Step(0.1f);
  EXPECT_EQ(copy.Find("Arm")->transform().localPosition(), Vec3(2, 1, 0));
  EXPECT_EQ(original.object().Find("Arm")->transform().localPosition(), Vec3(1, 0, 0));
}

TEST_F(AnimatorTest, NoStateMatchingAndNoDefaultPlaysNothingAndRestsTheChildren) {
  auto clip = std::make_shared<AnimationClip>("Lift", 1.0f, true);
  clip->AddTrack({"Arm", {{0.0f, {0, 1, 0}}}, {}, {}});
  Animator& animator = MakeRig({{"Lift", Clip(clip)}});
  Object& arm = *world.Find("Rig/Arm");
  animator.SetBool("Lift", true);
  Step(0.1f);
  EXPECT_EQ(arm.transform().localPosition(), Vec3(1, 1, 0));
  animator.SetBool("Lift", false);
  Step(0.1f);
  // -1 stands for no state. The arm must also drop its offset and return to rest, not freeze where
  // the clip left it.
  EXPECT_EQ(animator.currentState(), -1);
  EXPECT_EQ(arm.transform().localPosition(), Vec3(1, 0, 0));
}

TEST_F(AnimatorTest, AClipMovesItsChildrenByOffsetsFromTheirRestPlacement) {
  auto clip = std::make_shared<AnimationClip>("Wave", 2.0f, true);
  clip->AddTrack({"Arm",
                  {{0.0f, {0, 0, 0}}, {1.0f, {0, 2, 0}}},
                  {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}},
                  {{0.0f, {1, 1, 1}}, {1.0f, {3, 1, 1}}}});
  MakeRig({{"", Clip(clip)}});
  Object& rigArm = *world.Find("Rig/Arm");
  // Set before the first step, so 2 is the rest scale. At t = 0.5 the clip's x scale is half way
  // from 1 to 3, and scale multiplies: x is 2 * 2 = 4, while y and z stay at 2 * 1 = 2. Position
  // adds instead: (1, 0, 0) plus (0, 1, 0) gives (1, 1, 0).
  rigArm.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
  Step(0.25f, 2);  // t = 0.5

  EXPECT_LT(glm::length(rigArm.transform().localPosition() - Vec3(1, 1, 0)), 1e-5f);
  EXPECT_NEAR(Angle(rigArm.transform().localRotation(), EulerDegrees({0, 45, 0})), 0.0f, 0.01f);
  EXPECT_LT(glm::length(rigArm.transform().localScale() - Vec3(4, 2, 2)), 1e-5f);
  Step(0.75f);  // t = 1.25: past the last key, the value holds
  EXPECT_LT(glm::length(rigArm.transform().localPosition() - Vec3(1, 2, 0)), 1e-5f);
}

TEST_F(AnimatorTest, ChangingStateBlendsOverTheCrossfade) {
  auto up = std::make_shared<AnimationClip>("Up", 1.0f, true);
  up->AddTrack({"Arm", {{0.0f, {0, 2, 0}}}, {}, {}});
  auto down = std::make_shared<AnimationClip>("Down", 1.0f, true);
  down->AddTrack({"Arm", {{0.0f, {0, -2, 0}}}, {}, {}});
  // Down is listed first but its parameter starts out false, so the default, Up, plays at the
  // beginning.
  Animator& animator = MakeRig({{"Down", Clip(down)}, {"", Clip(up)}});
  animator.crossfade = 0.2f;
  Object& arm = *world.Find("Rig/Arm");
  Step(0.1f);
  // Already the full offset after 0.1 s, though the crossfade is 0.2 s: the first clip does not
  // blend in from rest.
  EXPECT_NEAR(arm.transform().localPosition().y, 2.0f, 1e-5f);
  animator.SetBool("Down", true);
  Step(0.1f);
  // With half of the 0.2 s gone, both clips weigh the same: 0.5 * 2 + 0.5 * -2 = 0. Another 0.1 s
  // leaves Down alone.
  EXPECT_NEAR(arm.transform().localPosition().y, 0.0f, 1e-4f) << "half way through the blend";
  Step(0.1f);
  EXPECT_NEAR(arm.transform().localPosition().y, -2.0f, 1e-5f);
}

// Times are in seconds; expected is the number of pings over all steps together.
struct EventCase {
  const char* name;
  float length;
  bool loop;
  std::vector<float> events;
  std::vector<float> steps;  // frame steps, in order
  int expected;
};

TEST_F(AnimatorTest, EachEventFiresOncePerPassHoweverTheFramesFall) {
  // A single step of 2.6 s passes the event at 0.5, 1.5 and 2.5, so it fires three times. An event
  // at zero fires at the start and again when a new pass is entered: eight steps of 0.25 s give 0
  // and 1.0, but not 2.0, which the last step only just reaches. An event at the end of a loop
  // counts as one at zero, so two steps of 0.6 s fire it at 0 and 1.0.
  const EventCase cases[] = {
      {"small steps, two passes", 1.0f, true, {0.5f}, std::vector<float>(20, 0.1f), 2},
      {"one step over the event", 1.0f, true, {0.5f}, {0.9f}, 1},
      {"one step over three passes", 1.0f, true, {0.5f}, {2.6f}, 3},
      {"step landing on the event", 1.0f, true, {0.5f}, {0.5f, 0.5f}, 1},
      {"event at zero: start and each new pass", 1.0f, true, {0.0f}, std::vector<float>(8, 0.25f), 2},
      {"event at zero, ending exactly on the wrap", 1.0f, true, {0.0f}, {1.0f}, 1},
      {"event at the end of a loop is the next pass's start", 1.0f, true, {1.0f}, {0.6f, 0.6f}, 2},
      {"two events in one step", 1.0f, true, {0.2f, 0.4f}, {0.5f}, 2},
      {"no loop: end event once, however far past", 1.0f, false, {1.0f}, {0.7f, 0.7f, 5.0f}, 1},
      {"no loop: nothing after the end", 1.0f, false, {0.5f}, {3.0f, 3.0f}, 1},
      {"60 fps for three passes", 1.0f, true, {0.25f}, std::vector<float>(180, 1.0f / 60.0f), 3},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    Animator& animator = MakeRig({{"", Clip(PingClip(c.length, c.loop, c.events))}});
    // Advance is called without running the world, so the animator sees exactly the steps of the
    // row.
    for (float step : c.steps) animator.Advance(step);
    EXPECT_EQ(counter->pings, c.expected);
    world.Destroy(animator.object());
  }
}

// Records OnHit calls.
class HitCounter : public Component {
 public:
  static void Describe(TypeBuilder<HitCounter>& type) {
    type.Name("HitCounter");
    type.Operation("OnHit", &HitCounter::OnHit);
  }
  void OnHit() { times.push_back(static_cast<float>(world().time().time)); }
  std::vector<float> times;
};

TEST_F(AnimatorTest, AClipEventCallsItsOperationOnEveryComponentListingItOnEveryLoop) {
  WarningCapture avatarHasNoLimbs;
  Object& avatar = world.CreateObject("Avatar");
  HitCounter& first = avatar.AddComponent<HitCounter>();
  // A second component of the same type: the event must reach both, not just the first one found.
  HitCounter& second = avatar.AddComponent<HitCounter>();
  avatar.AddComponent<Animator>().states = {{"", Load<AnimationClip>("Swing")}};
  // 54 frames at 60 per second make 0.9 s. The hits come 0.45 s apart, at 0.25 and 0.70, and the
  // next would be due at 1.15, after the end.
  Step(1.0f / 60.0f, 54);
  ASSERT_EQ(first.times.size(), 2u);
  // An event fires in the frame that reaches it, so the recorded time can be off by up to one
  // frame.
  EXPECT_NEAR(first.times[0], 0.25f, 1.0f / 60.0f + 1e-4f);
  EXPECT_NEAR(first.times[1], 0.70f, 1.0f / 60.0f + 1e-4f);
  EXPECT_EQ(second.times.size(), 2u);
}

TEST_F(AnimatorTest, AnEventNamingNoOperationWarnsOnceAndPlayGoesOn) {
  WarningCapture capture;
  Animator& animator = MakeRig({{"", Clip(PingClip(0.5f, true, {0.1f}, "Dance"))}});
  // Each call covers four passes of the 0.5 s clip, so the event comes up eight times in all and
  // still gives only one warning.
  animator.Advance(2.0f);
  animator.Advance(2.0f);
  ASSERT_EQ(capture.warnings.size(), 1u);
  EXPECT_NE(capture.warnings[0].find("\"Dance\""), std::string::npos) << capture.warnings[0];
  EXPECT_NE(capture.warnings[0].find("Rig"), std::string::npos) << capture.warnings[0];
}

TEST_F(AnimatorTest, AnEventThatDestroysItsObjectEndsTheStep) {
  Animator& animator = MakeRig({{"", Clip(PingClip(1.0f, true, {0.1f}, "Vanish"))}});
  EventCounter* events = counter;
  // This step spans five passes, but the first ping destroys the object, so the other four must
  // not fire.
  animator.Advance(5.0f);
  EXPECT_EQ(events->pings, 1);
  EXPECT_EQ(world.Find("Rig"), nullptr);
}

TEST_F(AnimatorTest, AMissingChildIsWarnedAboutOnce) {
  WarningCapture capture;
  auto clip = std::make_shared<AnimationClip>("Tail", 1.0f, true);
  clip->AddTrack({"Tail", {{0.0f, {0, 1, 0}}}, {}, {}});
  Animator& animator = MakeRig({{"", Clip(clip)}});
  Step(0.1f, 3);
  // The fourth look for the missing child, this time outside a world frame; it must not warn again
  // either.
  animator.Advance(0.1f);
  ASSERT_EQ(capture.warnings.size(), 1u);
  EXPECT_NE(capture.warnings[0].find("\"Tail\""), std::string::npos);
}

// A sample that starts its key search where the last one fell finds the same keys as a fresh
// search, whichever way time jumps: on, back round the loop, onto a key, or between two keys
// at one moment.
TEST(AnimationClipSampling, ACarriedCursorSamplesExactlyWhatAFreshSearchDoes) {
  // Two position keys share the time 0.5, which makes a jump: x approaches 1 just before it (0.98
  // at 0.49) and is 4 from that moment on.
  AnimationClip clip("Steps", 2.0f, true);
  clip.AddTrack({"",
                 {{0.0f, {0, 0, 0}}, {0.5f, {1, 0, 0}}, {0.5f, {4, 0, 0}}, {1.0f, {2, 0, 0}}, {1.5f, {0, 3, 0}}},
                 {{0.25f, {0, 10, 0}}, {1.75f, {0, 80, 0}}},
                 {}});
  struct Case {
    float time;
    Vec3 position;
  };
  // The times jump about on purpose. At 0.6, a fifth of the way from the key at 0.5 to the one at
  // 1.0, x is 4 - 0.2 * 2 = 3.6. At 2.0 the last key, at 1.5, still holds.
  const Case cases[] = {
      {0.0f, {0, 0, 0}},   {0.1f, {0.2f, 0, 0}}, {0.3f, {0.6f, 0, 0}}, {0.5f, {4, 0, 0}},  // a repeated key time: the later key
      {0.6f, {3.6f, 0, 0}}, {1.4f, {0.4f, 2.4f, 0}}, {1.9f, {0, 3, 0}}, {0.49f, {0.98f, 0, 0}},  // back round the loop
      {1.0f, {2, 0, 0}},   {0.75f, {3, 0, 0}},  {2.0f, {0, 3, 0}},    {0.01f, {0.02f, 0, 0}},
  };
  // Shared by all rows, so each search starts from where the row before left the cursor.
  AnimationClip::Cursor cursor;
  for (const Case& c : cases) {
    const AnimationClip::Pose carried = clip.SampleTrack(0, c.time, cursor);
    const AnimationClip::Pose fresh = clip.SampleTrack(0, c.time);
    EXPECT_LT(glm::length(carried.position - c.position), 1e-5f) << "t = " << c.time;
    EXPECT_EQ(carried.position, fresh.position) << "t = " << c.time;
    // Compared byte for byte, so even a difference in the last bit or in the sign of a zero
    // counts.
    EXPECT_EQ(std::memcmp(&carried.rotation, &fresh.rotation, sizeof carried.rotation), 0) << "t = " << c.time;
    EXPECT_EQ(carried.scale, fresh.scale) << "t = " << c.time;
  }
}

TEST(AnimationClipFile, ABrokenClipIsAnErrorNamingTheFileAndThePlace) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    const char* expected;
  };
  // Each expected text is a fragment of the error. For bad content it gives the place by index, so
  // tracks[0].position[1] is the second position key of the first track.
  const Case cases[] = {
      {"missing file", nullptr, "cannot read animations/Broken.json"},
      {"not JSON", "{\"tracks\": [", "animations/Broken.json is not valid JSON"},
      {"number beyond a double", R"({"length": 1e999})", "animations/Broken.json is not valid JSON"},
      {"short key", R"({"tracks": [{"path": "ArmL", "rotation": [[0, 1, 2]]}]})",
       "animations/Broken.json: tracks[0].rotation[0]: expected [time, x, y, z]"},
      {"keys out of order", R"({"tracks": [{"path": "A", "position": [[1, 0, 0, 0], [0, 0, 0, 0]]}]})",
       "tracks[0].position[1]: keys must be in time order"},
      {"unknown track field", R"({"tracks": [{"path": "A", "spin": []}]})", "tracks[0]: unknown field \"spin\""},
      {"event without operation", R"({"events": [{"time": 0.2}]})", "events[0]: expected {\"time\""},
      {"bad length", R"({"length": 0, "tracks": []})", "length: expected a number of seconds above 0"},
  };
  for (const Case& c : cases) {
    ScratchAssets scratch;
    if (c.text) scratch.Write("animations/Broken.json", c.text);
    // A new World for each row, so a clip or error from an earlier row cannot affect this one.
    World world;
    world.assets().SetRoot(scratch.root);
    RegisterRenderAssets(world.assets());
    std::string error;
    EXPECT_FALSE(world.assets().Load<AnimationClip>("Broken", error)) << c.name;
    // The error has two parts: the clip name as it was asked for, checked here, and the cause,
    // checked next.
    EXPECT_NE(error.find("unknown animation clip \"Broken\""), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
  }
}

TEST(AnimationClipFile, ClipNamesCannotReachOutsideTheAnimationsFolder) {
  World world;
  world.assets().SetRoot(JY_RENDER_FIXTURES_DIR);
  RegisterRenderAssets(world.assets());
  std::string error;
  // The name would lead from the animations folder to one beside it. The text looked for below
  // shows that it is refused for its form, and not because no such file was found.
  EXPECT_FALSE(world.assets().Load<AnimationClip>("../materials", error));
  EXPECT_NE(error.find("without folders"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
