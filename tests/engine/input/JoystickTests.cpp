/*
 * Tests an on-screen joystick at two levels. The JoystickWidget tests call PointerDown,
 * PointerDrag and PointerUp directly and check the geometry: deflection, dead zone, snapping and
 * how the background moves in each mode. The Joystick tests put the component into a stepped
 * world, queue touches or mouse events on Input, and check which pointer gets hold of the stick
 * and when its direction becomes visible to other components. Coordinates have their origin at the
 * bottom left, so up is positive. The last tests cover a world without Input and the reading of
 * scene fields.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "InputTestSupport.hpp"
#include "engine/core/FieldCodecs.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputTypes.hpp"
#include "engine/input/Joystick.hpp"
#include "engine/input/JoystickWidget.hpp"

namespace engine {
namespace {

using test::InputWorld;

constexpr Vec2 kCentre{200.0f, 200.0f};
// With the default handle range, a deflection is the pixel offset divided by this radius: 25
// pixels give 0.5.
constexpr float kRadius = 50.0f;

JoystickWidget MakeWidget(JoystickSettings settings = {}) { return JoystickWidget(settings, kCentre, kRadius); }

// Allows for rounding in the divisions. A failure is reported at the lines in this helper, so the
// extra text helps to tell which check or case it came from.
void ExpectVec(Vec2 actual, Vec2 expected, const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST(JoystickWidget, InputIsTheDeflectionOverTheHandleReachLimitedToLengthOne) {
  JoystickWidget widget = MakeWidget();
  // The press alone already sets the deflection, without a drag: (25, -10) over 50 gives (0.5,
  // -0.2).
  ASSERT_TRUE(widget.PointerDown(kCentre + Vec2(25.0f, -10.0f)));
  ExpectVec(widget.Direction(), {0.5f, -0.2f});
  ExpectVec(widget.handlePosition(), {25.0f, -10.0f});
  // The offset is 500 pixels long, ten times the radius. It is cut to length 1 in the same
  // direction, (0.6, 0.8), and the handle stops 50 pixels from the centre at (30, 40).
  widget.PointerDrag(kCentre + Vec2(300.0f, 400.0f));
  ExpectVec(widget.Direction(), {0.6f, 0.8f});
  ExpectVec(widget.handleScreenPosition(), kCentre + Vec2(30.0f, 40.0f));

  JoystickSettings wide;
  // Doubles the handle's reach to 100 pixels, so 50 pixels of travel give half the input while the
  // handle still sits under the pointer.
  wide.handleRange = 2.0f;
  widget = MakeWidget(wide);
  widget.PointerDown(kCentre + Vec2(50.0f, 0.0f));
  ExpectVec(widget.Direction(), {0.5f, 0.0f}, "a larger range needs more travel");
  ExpectVec(widget.handlePosition(), {50.0f, 0.0f});
}

TEST(JoystickWidget, DeadZoneGivesZeroAndJustBeyondItTheDirectionIsKept) {
  JoystickSettings settings;
  settings.deadZone = 0.2f;
  JoystickWidget widget = MakeWidget(settings);
  widget.PointerDown(kCentre + Vec2(6.0f, 6.0f));  // length 0.17
  ExpectVec(widget.Direction(), {0.0f, 0.0f});
  ExpectVec(widget.handlePosition(), {0.0f, 0.0f});

  widget.PointerDrag(kCentre + Vec2(7.5f, 7.5f));  // length 0.21, up-right
  const Vec2 direction = widget.Direction();
  // The offset gives (0.15, 0.15), and that length is kept as it is. Rescaling from the edge of
  // the dead zone, as Input does for the gamepad stick, would leave about 0.015 and fail here.
  ASSERT_GT(glm::length(direction), 0.2f);
  EXPECT_NEAR(std::atan2(direction.y, direction.x) / kDegToRad, 45.0f, 1e-3f);
  ExpectVec(Normalized(direction), {0.70710677f, 0.70710677f});
}

TEST(JoystickWidget, AxisOptionsLimitTheInputToOneAxis) {
  struct Case {
    AxisOptions axis;
    Vec2 expected;
  };
  for (const Case& c : {Case{AxisOptions::Both, {0.6f, 0.8f}}, Case{AxisOptions::Horizontal, {0.6f, 0.0f}},
                        Case{AxisOptions::Vertical, {0.0f, 0.8f}}}) {
    JoystickSettings settings;
    settings.axisOptions = c.axis;
    JoystickWidget widget = MakeWidget(settings);
    widget.PointerDown(kCentre + Vec2(30.0f, 40.0f));
    ExpectVec(widget.Direction(), c.expected, EnumName(c.axis).data());
    // The drawn handle obeys the same limit as the input, so a horizontal stick does not show
    // vertical movement.
    ExpectVec(widget.handlePosition(), c.expected * kRadius, EnumName(c.axis).data());
  }
}

TEST(JoystickWidget, SnappingTurnsEachAxisIntoMinusOneZeroOrOne) {
  struct Case {
    bool snapX;
    bool snapY;
    Vec2 offset;
    Vec2 expected;
  };
  // Each axis is compared with the dead zone on its own. An offset of (10, 40) gives (0.2, 0.8),
  // both beyond 0.1, so both become 1; with (3, 40) x is 0.06 and drops to 0 even though the whole
  // deflection is large. An axis that is not snapped keeps its value, such as 20 / 50 = 0.4.
  const Case cases[] = {
      {true, true, {10.0f, 40.0f}, {1.0f, 1.0f}},
      {true, true, {-2.0f, -40.0f}, {0.0f, -1.0f}},  // x within the dead zone
      {true, true, {3.0f, 40.0f}, {0.0f, 1.0f}},
      {true, false, {-30.0f, 20.0f}, {-1.0f, 0.4f}},
      {false, true, {20.0f, -30.0f}, {0.4f, -1.0f}},
  };
  for (const Case& c : cases) {
    JoystickSettings settings;
    settings.deadZone = 0.1f;
    settings.snapX = c.snapX;
    settings.snapY = c.snapY;
    JoystickWidget widget = MakeWidget(settings);
    widget.PointerDown(kCentre + c.offset);
    EXPECT_FLOAT_EQ(widget.Horizontal(), c.expected.x) << c.offset.x << "," << c.offset.y;
    EXPECT_FLOAT_EQ(widget.Vertical(), c.expected.y) << c.offset.x << "," << c.offset.y;
  }
}

TEST(JoystickWidget, FixedTakesOnlyPointersOnItsBackgroundAndNeverMoves) {
  JoystickWidget widget = MakeWidget();
  EXPECT_TRUE(widget.isBackgroundVisible());
  // An offset of 60 lies outside the radius of 50, so the press is refused and no drag starts.
  EXPECT_FALSE(widget.PointerDown(kCentre + Vec2(60.0f, 0.0f)));
  EXPECT_FALSE(widget.isDragging());
  ASSERT_TRUE(widget.PointerDown(kCentre + Vec2(40.0f, 0.0f)));
  // Once a drag has begun, the pointer may leave the background without losing the stick. The
  // input stays at full deflection and the centre does not follow.
  widget.PointerDrag(kCentre + Vec2(500.0f, 0.0f));
  ExpectVec(widget.backgroundCentre(), kCentre);
  ExpectVec(widget.Direction(), {1.0f, 0.0f});
  widget.PointerUp();
  EXPECT_TRUE(widget.isBackgroundVisible());
}

TEST(JoystickWidget, FloatingShowsWhereThePointerLandsAndHidesOnRelease) {
  JoystickSettings settings;
  settings.mode = JoystickMode::Floating;
  JoystickWidget widget = MakeWidget(settings);
  EXPECT_FALSE(widget.isBackgroundVisible());
  // Far from the centre given to the constructor, where a fixed stick would refuse the press.
  const Vec2 landing{900.0f, 100.0f};
  ASSERT_TRUE(widget.PointerDown(landing));
  EXPECT_TRUE(widget.isBackgroundVisible());
  ExpectVec(widget.backgroundCentre(), landing);
  // The background is centred on the landing point, so the press itself has no deflection.
  ExpectVec(widget.Direction(), {0.0f, 0.0f});
  widget.PointerDrag(landing + Vec2(0.0f, 200.0f));
  ExpectVec(widget.Direction(), {0.0f, 1.0f});
  ExpectVec(widget.backgroundCentre(), landing, "only Dynamic follows");
  widget.PointerUp();
  EXPECT_FALSE(widget.isBackgroundVisible());
  EXPECT_FALSE(widget.isDragging());
}

TEST(JoystickWidget, DynamicFollowsThePointerBeyondTheMoveThreshold) {
  struct Case {
    float threshold;
    float drag;
    float expectedCentreX;
  };
  // The centre moves by whatever exceeds the threshold, in units of the radius. A drag of 100 is 2
  // radii: with threshold 1 the excess is 1 radius or 50 pixels, with threshold 1.5 it is 25. For
  // -120 the excess is 1.4 radii to the left, hence -70.
  const Case cases[] = {
      {1.0f, 30.0f, 0.0f},     // within the handle range: stays
      {1.0f, 100.0f, 50.0f},   // finger kept on the rim
      {1.5f, 100.0f, 25.0f},   // finger kept 1.5 ranges away
      {1.0f, -120.0f, -70.0f},
  };
  for (const Case& c : cases) {
    JoystickSettings settings;
    settings.mode = JoystickMode::Dynamic;
    settings.moveThreshold = c.threshold;
    JoystickWidget widget = MakeWidget(settings);
    widget.PointerDown(kCentre);
    widget.PointerDrag(kCentre + Vec2(c.drag, 0.0f));
    EXPECT_NEAR(widget.backgroundCentre().x, kCentre.x + c.expectedCentreX, 1e-3f) << c.threshold << " " << c.drag;
    // The input matches the drag from the landing point, limited to 1, whether the background
    // followed or not: 30 pixels give 0.6, and the longer drags give full deflection with their
    // sign.
    EXPECT_NEAR(widget.Horizontal(), std::min(1.0f, std::abs(c.drag) / kRadius) * (c.drag > 0 ? 1.0f : -1.0f), 1e-4f);
  }
}

TEST(JoystickWidget, ReleaseZeroesTheInputAndRecentresTheHandle) {
  for (JoystickMode mode : {JoystickMode::Fixed, JoystickMode::Floating, JoystickMode::Dynamic}) {
    JoystickSettings settings;
    settings.mode = mode;
    JoystickWidget widget = MakeWidget(settings);
    widget.PointerDown(kCentre);
    widget.PointerDrag(kCentre + Vec2(-20.0f, 45.0f));
    // Makes sure there is a deflection to clear, as the checks after the release would otherwise
    // pass without proving anything.
    ASSERT_NE(widget.Direction(), Vec2(0.0f)) << EnumName(mode);
    widget.PointerUp();
    EXPECT_EQ(widget.Direction(), Vec2(0.0f)) << EnumName(mode);
    EXPECT_EQ(widget.handlePosition(), Vec2(0.0f)) << EnumName(mode);
    widget.PointerDrag(kCentre + Vec2(40.0f, 0.0f));
    EXPECT_EQ(widget.Direction(), Vec2(0.0f)) << "a drag without a press does nothing";
  }
}

// ---- The component ---------------------------------------------------------------------------

struct JoystickWorld : InputWorld {
  // The world owns the component; the reference is for use while its object exists. Settings are
  // changed after AddComponent and before the first Step, so the component's first frame already
  // sees them.
  Joystick& AddJoystick(JoystickMode mode) {
    Joystick& joystick = world.CreateObject("Joystick").AddComponent<Joystick>();
    joystick.mode = mode;
    joystick.anchor = {0.25f, 0.25f};  // (320, 180) on 1280x720
    joystick.offset = {10.0f, -20.0f};
    joystick.radius = 100.0f;
    return joystick;
  }
};

// The anchor point plus the offset that AddJoystick sets: 320 + 10 and 180 - 20.
constexpr Vec2 kRest{330.0f, 160.0f};

TEST(Joystick, RestsAtItsAnchorWithTheOriginAtTheBottomLeft) {
  JoystickWorld w;
  Joystick& joystick = w.AddJoystick(JoystickMode::Fixed);
  w.Step();
  ExpectVec(joystick.widget().backgroundCentre(), kRest);
  // Fifty pixels above the centre with a radius of 100 gives 0.5.
  w.input.QueueTouch(0, TouchPhase::Began, kRest + Vec2(0.0f, 50.0f));
  w.Step();
  EXPECT_NEAR(joystick.Vertical(), 0.5f, 1e-4f) << "a finger above the centre pushes up";
  w.input.QueueTouch(0, TouchPhase::Moved, kRest + Vec2(-100.0f, 0.0f));
  w.Step();
  ExpectVec(joystick.Direction(), {-1.0f, 0.0f});

  // The resting place follows the screen size while the offset stays in pixels: 0.25 of 2000 plus
  // 10 is 510, and 0.25 of 1000 minus 20 is 230. The finger is lifted first, and the extra step
  // gives the stick a frame without a touch.
  w.input.SetScreenSize({2000.0f, 1000.0f});
  w.input.QueueTouch(0, TouchPhase::Ended, kRest);
  w.Step();
  w.Step();
  ExpectVec(joystick.widget().backgroundCentre(), {510.0f, 230.0f});
}

TEST(Joystick, TheFirstFingerToBeginInsideItsAreaOwnsIt) {
  JoystickWorld w;
  Joystick& joystick = w.AddJoystick(JoystickMode::Floating);
  w.Step();
  w.input.QueueTouch(3, TouchPhase::Began, {600.0f, 600.0f});  // top half: outside the area
  w.Step();
  EXPECT_FALSE(joystick.isDragging());

  // Both fingers land inside the area in the same frame. Finger 5 was queued first and gets the
  // stick, whose centre goes to that finger's position.
  w.input.QueueTouch(5, TouchPhase::Began, {600.0f, 200.0f});
  w.input.QueueTouch(7, TouchPhase::Began, {900.0f, 100.0f});
  w.Step();
  ASSERT_TRUE(joystick.isDragging());
  ExpectVec(joystick.widget().backgroundCentre(), {600.0f, 200.0f});

  // Neither finger owns the stick, so their movement must leave the direction at zero.
  w.input.QueueTouch(7, TouchPhase::Moved, {1000.0f, 100.0f});
  w.input.QueueTouch(3, TouchPhase::Moved, {500.0f, 600.0f});
  w.Step();
  ExpectVec(joystick.Direction(), {0.0f, 0.0f});

  // The owner moves 50 pixels down while another finger lifts in the same frame; the stick has to
  // read the owner's touch and not the lift.
  w.input.QueueTouch(5, TouchPhase::Moved, {600.0f, 150.0f});
  w.input.QueueTouch(7, TouchPhase::Ended, {1000.0f, 100.0f});
  w.Step();
  ExpectVec(joystick.Direction(), {0.0f, -0.5f});
  // The lifted finger's entry disappears in this step, so the stick must still find its owner in
  // the changed list.
  w.Step();
  EXPECT_TRUE(joystick.isDragging()) << "another finger lifting leaves the owner";

  w.input.QueueTouch(5, TouchPhase::Ended, {600.0f, 150.0f});
  w.Step();
  EXPECT_FALSE(joystick.isDragging());
  EXPECT_FALSE(joystick.widget().isBackgroundVisible());
  ExpectVec(joystick.Direction(), {0.0f, 0.0f});
}

TEST(Joystick, ALeftMouseDragCountsAsATouchWhileNoFingerIsDown) {
  JoystickWorld w;
  Joystick& joystick = w.AddJoystick(JoystickMode::Fixed);
  w.input.QueueMouseButton(kMouseLeft, true, kRest + Vec2(10.0f, 10.0f));
  w.Step();
  ASSERT_TRUE(joystick.isDragging());
  // Deflection is measured from the stick's centre and not from where the press landed, so the
  // result is 0.8, although the mouse moved just 70 pixels to the right.
  w.input.QueueMouseMove(kRest + Vec2(80.0f, 0.0f));
  w.Step();
  ExpectVec(joystick.Direction(), {0.8f, 0.0f});
  w.input.QueueMouseButton(kMouseLeft, false, kRest + Vec2(80.0f, 0.0f));
  w.Step();
  EXPECT_FALSE(joystick.isDragging());
  ExpectVec(joystick.Direction(), {0.0f, 0.0f});

  // With a finger down the mouse is only its echo.
  w.input.QueueTouch(0, TouchPhase::Began, {1200.0f, 700.0f});
  w.input.QueueMouseButton(kMouseLeft, true, kRest);
  w.Step();
  // The mouse press is right on the stick's centre and would engage it by itself. The finger far
  // away in the corner is enough to make the mouse count for nothing.
  EXPECT_FALSE(joystick.isDragging());
}

// The overlay keeps what begins on it; the stick keeps what begins on free screen.
TEST(Joystick, APressThatBeginsOverTheOverlayIsNeverTheJoysticks) {
  struct Case {
    const char* name;
    bool mouse;
    Vec2 from;
    Vec2 to;
    bool engages;
  };
  // A window over the lower middle of the screen, inside the stick's area.
  const auto isOverWindow = [](Vec2 p) { return p.x >= 500.0f && p.x <= 700.0f && p.y >= 100.0f && p.y <= 200.0f; };
  // What decides is the place where the press begins; where it slides afterwards makes no
  // difference, for fingers and the mouse alike.
  const Case cases[] = {
      {"a finger on the overlay", false, {600.0f, 150.0f}, {600.0f, 180.0f}, false},
      {"a finger on the overlay sliding off it", false, {600.0f, 150.0f}, {400.0f, 150.0f}, false},
      {"a finger on free screen sliding over the overlay", false, {400.0f, 150.0f}, {600.0f, 150.0f}, true},
      {"the mouse on the overlay sliding off it", true, {600.0f, 150.0f}, {400.0f, 150.0f}, false},
      {"the mouse on free screen sliding over the overlay", true, {400.0f, 150.0f}, {600.0f, 150.0f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world per case, so no held pointer or drag carries over from the one before.
    JoystickWorld w;
    w.input.SetOverlayTest(isOverWindow);
    Joystick& joystick = w.AddJoystick(JoystickMode::Floating);
    w.Step();
    if (c.mouse) w.input.QueueMouseButton(kMouseLeft, true, c.from);
    else w.input.QueueTouch(0, TouchPhase::Began, c.from);
    w.Step();
    if (c.mouse) w.input.QueueMouseMove(c.to);
    else w.input.QueueTouch(0, TouchPhase::Moved, c.to);
    w.Step();
    EXPECT_EQ(joystick.isDragging(), c.engages);
    // In the engaging cases the pointer travels 200 pixels, twice the radius, so a stick that took
    // the press must also show a deflection.
    EXPECT_EQ(joystick.Direction() != Vec2(0.0f), c.engages);
  }
}

TEST(Joystick, PhysicsStepsOfTheSameFrameSeeTheNewDeflection) {
  struct Reader : Component {
    void onPhysicsStep() override { seen.push_back(GetComponent<Joystick>()->Horizontal()); }
    std::vector<float> seen;
  };
  JoystickWorld w;
  // One physics step per frame, so the reader's list has one entry for each Step.
  w.world.SetFixedDeltaTime(test::kFrame);
  Joystick& joystick = w.AddJoystick(JoystickMode::Fixed);
  // The reader sits on the joystick's own object, where its GetComponent call looks for the stick.
  Reader& reader = joystick.object().AddComponent<Reader>();
  w.Step();
  w.input.QueueTouch(0, TouchPhase::Began, kRest + Vec2(100.0f, 0.0f));
  w.Step();
  ASSERT_EQ(reader.seen.size(), 2u);
  // Entry 0 comes from the step before the touch. Entry 1 is from the very frame in which the
  // touch arrived, so the stick must be updated before that frame's physics steps run.
  EXPECT_FLOAT_EQ(reader.seen[1], 1.0f);
}

TEST(Joystick, DisablingReleasesItAndADestroyedOneIsForgotten) {
  JoystickWorld w;
  Joystick& joystick = w.AddJoystick(JoystickMode::Dynamic);
  w.input.QueueTouch(0, TouchPhase::Began, {300.0f, 100.0f});
  // Landing and move are queued together, so the stick has to take hold of the finger within a
  // single frame.
  w.input.QueueTouch(0, TouchPhase::Moved, {400.0f, 100.0f});
  w.Step();
  ASSERT_TRUE(joystick.isDragging());
  joystick.object().SetActive(false);
  // There is no Step in between: the release has to happen as part of the deactivation.
  EXPECT_FALSE(joystick.isDragging());
  // The finger is still down and keeps moving, yet an inactive stick must not pick it up again.
  w.input.QueueTouch(0, TouchPhase::Moved, {300.0f, 120.0f});
  w.Step();
  EXPECT_FALSE(joystick.isDragging());

  w.world.Destroy(joystick.object());
  // There is nothing left to compare. The test requires that stepping completes after the object
  // has been destroyed.
  w.Step(2);
}

TEST(Joystick, WarnsWhenTheWorldHasNoInput) {
  std::vector<std::string> warnings;
  // The sink writes into a local list by reference, so the previous sink is put back before the
  // assertions, one of which can leave the function early.
  const LogSink previous = SetLogSink([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Warning) warnings.emplace_back(message);
  });
  // A bare World is used instead of InputWorld, as the latter always brings an Input.
  World world;
  world.CreateObject("Pad").AddComponent<Joystick>();
  world.Advance(test::kFrame);
  SetLogSink(previous);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"Pad\""), std::string::npos) << warnings[0];
}

// The smallest context the field readers need. Errors are collected so that the test can count
// them and reading goes on after a bad value; references are dropped, since the fields read here
// contain none.
class FieldReader : public ReadContext {
 public:
  void Fail(std::string message) override { errors.push_back(std::move(message)); }
  void DeferReference(std::string, Binder) override {}
  AssetLibrary& assets() override { return library; }
  std::vector<std::string> errors;
  AssetLibrary library;
};

TEST(Joystick, IsRegisteredForScenesWithItsSettingsAsFields) {
  // Must run before the lookup below, which searches the shared global registry.
  RegisterInputTypes();
  const TypeInfo* type = TypeRegistry::Global().Find("Joystick");
  ASSERT_NE(type, nullptr);
  World world;
  // Made through the registered factory, as a scene would do it, and owned by this local. The cast
  // to Joystick rests on the name that was looked up.
  auto component = type->create();
  auto& joystick = static_cast<Joystick&>(*component);
  FieldReader reader;
  type->FindField("mode")->read(joystick, Json("Dynamic"), reader);
  type->FindField("activationArea")->read(joystick, Json::parse(R"({"min":[0.5,0],"max":[1,1]})"), reader);
  // No axis option has this name. The reader has to report it through Fail, with the bad value in
  // the message.
  type->FindField("axisOptions")->read(joystick, Json("Sideways"), reader);
  EXPECT_EQ(joystick.mode, JoystickMode::Dynamic);
  EXPECT_EQ(joystick.activationArea.min, Vec2(0.5f, 0.0f));
  // Exactly one error also shows that the two valid fields were read without complaint.
  ASSERT_EQ(reader.errors.size(), 1u);
  EXPECT_NE(reader.errors[0].find("Sideways"), std::string::npos);
}

}  // namespace
}  // namespace engine
