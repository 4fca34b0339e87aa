/*
 * Checks how the camera maps world points to pixels and back, how it settles its field of view and
 * screen size, and which camera counts as the main one. The projection tests place a camera in the
 * fixture's world, pass points to WorldToScreenPoint and compare the result with pixels worked out
 * from the tangent of half the view angle. A point's z on screen is its distance in front of the
 * camera, in world units. Where no test sets a size, the expected pixels assume 1280x720.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "RenderTestSupport.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"

namespace engine {
namespace {

using test::RenderWorldTest;

class CameraTest : public RenderWorldTest {
 protected:
  // Tag and pose are set before the Camera component is added, so the component starts with both
  // in place. Pass another tag to get a camera that Main takes only as a fallback.
  Camera& MakeCamera(const Vec3& position, const Quat& rotation, const std::string& tag = "MainCamera") {
    Object& object = world.CreateObject("Camera");
    object.SetTag(tag);
    object.transform().SetPositionAndRotation(position, rotation);
    return object.AddComponent<Camera>();
  }
};

struct ScreenCase {
  const char* name;
  Vec3 world;
  Vec3 expected;  // pixels from the bottom left, distance in front
};

TEST_F(CameraTest, WorldToScreenPointMapsTheViewToBottomLeftPixels) {
  // Camera at the origin looking along +z; 40 degrees vertical on 1280x720.
  Camera& camera = MakeCamera(Vec3(0.0f), IdentityRotation());
  // Half the view's height at distance 10 is 10 * tan(20 degrees), about 3.64, and the 16:9 shape
  // makes half the width about 6.47. Points built from these fall exactly on the screen's edges.
  const float halfHeight = 10.0f * std::tan(20.0f * kDegToRad);
  const float halfWidth = halfHeight * 1280.0f / 720.0f;
  // Points outside the view are not clamped: three half widths to the right give 640 + 3 * 640 =
  // 2560, well past the edge at 1280.
  const ScreenCase cases[] = {
      {"centre", {0, 0, 10}, {640, 360, 10}},
      {"top edge", {0, halfHeight, 10}, {640, 720, 10}},
      {"bottom left corner", {-halfWidth, -halfHeight, 10}, {0, 0, 10}},
      {"right is +x", {halfWidth / 2, 0, 10}, {960, 360, 10}},
      {"off screen right", {3 * halfWidth, 0, 10}, {640 + 3 * 640, 360, 10}},
      {"farther keeps the centre", {0, 0, 150}, {640, 360, 150}},
  };
  for (const ScreenCase& c : cases) {
    const Vec3 screen = camera.WorldToScreenPoint(c.world);
    EXPECT_NEAR(screen.x, c.expected.x, 0.01f) << c.name;
    EXPECT_NEAR(screen.y, c.expected.y, 0.01f) << c.name;
    // Distance is in world units, not pixels, so it is held to a tighter tolerance.
    EXPECT_NEAR(screen.z, c.expected.z, 1e-4f) << c.name;
  }
}

TEST_F(CameraTest, KeepingTheWidthInPortraitSpansTheFieldOfViewAcross) {
  Camera& camera = MakeCamera(Vec3(0.0f), IdentityRotation());
  camera.keepWidthInPortrait = true;
  // In portrait the 40 degrees apply across, so a point 3.64 to the right at distance 10 lands on
  // x = 720. If they still applied from top to bottom, half the width would be only about 2.05 and
  // the point would fall off the screen.
  camera.SetScreenSize({720.0f, 1280.0f});
  const float halfWidth = 10.0f * std::tan(20.0f * kDegToRad);
  const Vec3 rightEdge = camera.WorldToScreenPoint({halfWidth, 0.0f, 10.0f});
  EXPECT_NEAR(rightEdge.x, 720.0f, 0.05f) << "40 degrees from the left edge to the right one";
  EXPECT_NEAR(rightEdge.y, 640.0f, 0.05f);
  camera.SetScreenSize({1280.0f, 720.0f});
  // The argument is width over height. Landscape keeps fieldOfView even with the flag on.
  EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(1280.0f / 720.0f), 40.0f) << "landscape is as before";
  camera.keepWidthInPortrait = false;
  EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(720.0f / 1280.0f), 40.0f) << "off by default";
}

// The view spans at least minHorizontalFieldOfView across at every shape, and at least
// fieldOfView from top to bottom.
TEST_F(CameraTest, ALeastWidthWidensTheVerticalFieldOnNarrowScreensOnly) {
  Camera& camera = MakeCamera(Vec3(0.0f), IdentityRotation());
  camera.fieldOfView = 48.0f;
  camera.minHorizontalFieldOfView = 56.0f;
  struct Case {
    const char* name;
    Vec2 screen;
    bool keepWidth;
    float across;  // degrees from the left edge to the right one
    float upDown;  // degrees from the bottom edge to the top one
  };
  // The larger demand wins. On the square screen 56 across needs 56 up and down, more than 48. At
  // 720x1280 the vertical angle is 2 * atan(tan(28) * 1280 / 720), about 86.78, although keepWidth
  // alone would ask for just 48 across.
  const Case cases[] = {
      {"wide landscape keeps its vertical field", {1280, 720}, true, 76.72f, 48.0f},
      {"a phone across keeps it too", {844, 390}, false, 87.87f, 48.0f},
      {"square: the least width wins", {800, 800}, false, 56.0f, 56.0f},
      {"portrait spans the least width", {720, 1280}, true, 56.0f, 86.78f},
      {"a tall phone spans the least width", {390, 844}, false, 56.0f, 98.02f},
  };
  for (const Case& c : cases) {
    camera.keepWidthInPortrait = c.keepWidth;
    camera.SetScreenSize(c.screen);
    const float far = 10.0f;
    // A point at half the expected angle must land on the very edge. The distance cancels out in
    // the projection, so its value does not matter.
    const Vec3 right = camera.WorldToScreenPoint({far * std::tan(c.across * 0.5f * kDegToRad), 0.0f, far});
    const Vec3 top = camera.WorldToScreenPoint({0.0f, far * std::tan(c.upDown * 0.5f * kDegToRad), far});
    EXPECT_NEAR(right.x, c.screen.x, 0.5f) << c.name;
    EXPECT_NEAR(top.y, c.screen.y, 0.5f) << c.name;
  }
  camera.minHorizontalFieldOfView = 0.0f;
  camera.keepWidthInPortrait = false;
  EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(390.0f / 844.0f), 48.0f) << "no least width: the field stays";
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDistance) {
  Camera& camera = MakeCamera(Vec3(0.0f, 0.0f, 5.0f), IdentityRotation());
  EXPECT_NEAR(camera.WorldToScreenPoint(Vec3(0.0f, 0.0f, 0.0f)).z, -5.0f, 1e-4f);
  // Distance is measured along the view direction: this point is 3 away in a straight line but
  // only 2 behind the camera. The sideways offset does not count.
  EXPECT_NEAR(camera.WorldToScreenPoint(Vec3(2.0f, 1.0f, 3.0f)).z, -2.0f, 1e-4f);
  EXPECT_NEAR(camera.WorldToScreenPoint(Vec3(0.0f, 0.0f, 5.0f)).z, 0.0f, 1e-4f);
}

TEST_F(CameraTest, ALookingDownCameraPutsItsTargetInTheCentreAtItsDistance) {
  const Vec3 eye(0.0f, 8.0f, -6.0f);
  // The eye is 10 from the origin, since 6, 8 and 10 form a right triangle, and that is the
  // distance expected below.
  Camera& camera = MakeCamera(eye, LookRotation(-eye));
  const Vec3 screen = camera.WorldToScreenPoint(Vec3(0.0f));
  EXPECT_NEAR(screen.x, 640.0f, 0.01f);
  EXPECT_NEAR(screen.y, 360.0f, 0.01f);
  EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
  // Up the screen is away from the camera on the ground.
  EXPECT_GT(camera.WorldToScreenPoint(Vec3(0.0f, 0.0f, 2.0f)).y, 360.0f);
  EXPECT_GT(camera.WorldToScreenPoint(Vec3(1.0f, 0.0f, 0.0f)).x, 640.0f);
}

TEST_F(CameraTest, ScreenSizeComesFromTheCameraThenTheScreenServiceThenTheDefault) {
  Camera& camera = MakeCamera(Vec3(0.0f), IdentityRotation());
  EXPECT_EQ(camera.screenSize(), Vec2(1280.0f, 720.0f));
  Screen screen;
  screen.SetSize({800.0f, 600.0f});
  world.Provide(screen);
  // The camera existed before the service was provided, so it must look the size up when
  // projecting rather than keep the one it had at creation.
  EXPECT_NEAR(camera.WorldToScreenPoint(Vec3(0, 0, 10)).x, 400.0f, 0.01f);
  camera.SetScreenSize({200.0f, 100.0f});
  EXPECT_NEAR(camera.WorldToScreenPoint(Vec3(0, 0, 10)).y, 50.0f, 0.01f);
  camera.ClearScreenSize();
  // Clearing the camera's own size falls back to the service, not straight to the default.
  EXPECT_EQ(camera.screenSize(), Vec2(800.0f, 600.0f));
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughThePointThatProjectsThere) {
  Camera& camera = MakeCamera(Vec3(1.0f, 6.0f, -7.0f), LookRotation(Vec3(0.2f, -0.6f, 1.0f)));
  for (const Vec3& target : {Vec3(0.0f), Vec3(3.0f, 0.0f, 4.0f), Vec3(-2.0f, 1.0f, 2.0f)}) {
    const Vec3 screen = camera.WorldToScreenPoint(target);
    const Ray ray = camera.ScreenPointToRay(Vec2(screen));
    // The point on the ray nearest to the target. This formula holds only if the ray's direction
    // has unit length, so a direction left unnormalised would fail here too.
    const Vec3 along = ray.origin + ray.direction * glm::dot(target - ray.origin, ray.direction);
    EXPECT_LT(glm::length(along - target), 1e-3f);
  }
}

TEST_F(CameraTest, MainPrefersAnEnabledCameraTaggedMainCamera) {
  Camera& first = MakeCamera(Vec3(0.0f), IdentityRotation(), "Untagged");
  EXPECT_EQ(Camera::Main(world), &first);
  Camera& tagged = MakeCamera(Vec3(1.0f), IdentityRotation(), "MainCamera");
  EXPECT_EQ(Camera::Main(world), &tagged);
  // An inactive camera is passed over even with the right tag, so the untagged one is main again.
  tagged.object().SetActive(false);
  EXPECT_EQ(Camera::Main(world), &first);
  world.Destroy(first.object());
  EXPECT_EQ(Camera::Main(world), nullptr);
}

// The plain world has no render scene to list cameras. The tagged camera sits on a child and the
// untagged one on a root object, so a search of the roots alone would return the wrong one.
TEST(CameraWithoutRenderScene, MainWalksTheTree) {
  World world;
  Object& parent = world.CreateObject("Rig");
  Object& child = world.CreateObject("Eye", &parent);
  child.SetTag("MainCamera");
  Camera& camera = child.AddComponent<Camera>();
  world.CreateObject("Other").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), &camera);
}

}  // namespace
}  // namespace engine
