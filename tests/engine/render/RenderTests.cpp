// Window tests: a real SDL window and GL 3.3 core renderer under Xvfb (llvmpipe).
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "RenderTestSupport.hpp"
#include "VirtualDisplay.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/gl/Renderer.hpp"
#include "engine/render/gl/Window.hpp"

namespace engine {
namespace {

using Pixel = RgbaImage::Pixel;

// Every test gets a fresh window, renderer and world. A machine without a display or a GL window
// skips the tests, while a renderer that cannot be created on a working window is a failure.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::VirtualDisplay& display = test::VirtualDisplay::Ensure();
    if (!display.available()) GTEST_SKIP() << "no X server for window tests: " << display.reason();
    std::string error;
    // The window comes first because the renderer needs its GL context to be current when it
    // creates its own objects.
    window = Window::Create({1280, 720, false, "render test", false}, error);
    if (!window) GTEST_SKIP() << "no GL window on this display: " << error;
    renderer = Renderer::Create({}, error);
    ASSERT_TRUE(renderer) << error << " (" << window->glDescription() << ")";
    world.assets().SetRoot(JY_RENDER_FIXTURES_DIR);
    RegisterRenderAssets(world.assets());
    world.Provide(screen);
    scene.Attach(world);
  }

  // The renderer goes first, while the window's context still exists to release its GL objects in.
  // This also runs after a skipped SetUp, where resetting the empty pointers does nothing.
  void TearDown() override {
    renderer.reset();
    window.reset();
  }

  // The rotation is taken from target - position, so the two points must differ. Tests keep the
  // returned camera to project world points to the pixels they sample.
  Camera& AddCamera(const Vec3& position, const Vec3& target, const Color& clear = Color(0.55f, 0.8f, 0.98f, 1.0f)) {
    Object& object = world.CreateObject("Camera");
    object.SetTag("MainCamera");
    object.transform().SetPositionAndRotation(position, LookRotation(target - position));
    Camera& camera = object.AddComponent<Camera>();
    camera.clearColor = clear;
    return camera;
  }

  void AddSun() {
    Object& sun = world.CreateObject("Sun");
    sun.transform().SetRotation(LookRotation(Vec3(0.4f, -1.0f, 0.6f)));
    sun.AddComponent<Light>();
  }

  // The mesh name is also the object's name, so several objects may share one. Inside, the local
  // renderer hides the fixture's member of the same name.
  MeshRenderer& AddRenderer(const std::string& mesh, const Color& color, bool unlit, const Vec3& position,
                            const Vec3& scale = Vec3(1.0f)) {
    Object& object = world.CreateObject(mesh);
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(scale);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    std::string error;
    renderer.mesh = {mesh, world.assets().Load<Mesh>(mesh, error)};
    renderer.material().color = color;
    renderer.material().unlit = unlit;
    return renderer;
  }

  // Pixels are read before the swap, because the back buffer's contents are undefined once it has
  // been presented. The world is not advanced, so components that need time to pass stay as the
  // test left them.
  RgbaImage RenderFrame() {
    renderer->Render(world, window->size());
    RgbaImage image = renderer->ReadPixels();
    window->Swap();
    return image;
  }

  // Truncates to the pixel that contains the point, so (640.7, 360.2) reads pixel (640, 360). The
  // depth in z is ignored, and the point has to lie on the screen.
  static Pixel PixelAt(const RgbaImage& image, const Vec3& screenPoint) {
    return image.At(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
  }

  // Leaves alpha out, so comparing two descriptions compares the three colour channels exactly.
  static std::string Describe(const Pixel& p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
  }

  // Runs from 0 for black to 765 for white.
  static int Brightness(const Pixel& p) { return p[0] + p[1] + p[2]; }

  // The centre of the pixels `matches` picks out, if any.
  template <class Match>
  static std::optional<Vec2> Centroid(const RgbaImage& image, Match matches) {
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (!matches(image.At(x, y))) continue;
        // Half a pixel is added to count from pixel centres: a lone match at x = 10 gives 10.5,
        // which is comparable with a projected point.
        sumX += x + 0.5;
        sumY += y + 0.5;
        ++count;
      }
    }
    // Returning here also keeps the division below from dividing by zero.
    if (count == 0) return std::nullopt;
    return Vec2(static_cast<float>(sumX / count), static_cast<float>(sumY / count));
  }

  // Members are destroyed in reverse order, so being declared first keeps the scene alive until
  // the world it is attached to is gone.
  RenderScene scene;
  World world;
  Screen screen;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(RenderTest, TheWindowHasAGlCoreContextOfTheRequestedSize) {
  EXPECT_EQ(window->size(), glm::ivec2(1280, 720));
  EXPECT_FALSE(window->isMinimised());
  EXPECT_NE(window->sdlWindow(), nullptr);
  EXPECT_NE(window->glContext(), nullptr);
  EXPECT_NE(window->glDescription().find("OpenGL"), std::string::npos);
  // The starting state is recorded instead of assumed, and two toggles have to bring it back.
  const bool wasFullscreen = window->isFullscreen();
  window->ToggleFullscreen();
  EXPECT_NE(window->isFullscreen(), wasFullscreen);
  window->ToggleFullscreen();
  EXPECT_EQ(window->isFullscreen(), wasFullscreen);
}

TEST_F(RenderTest, TheBoxIsDrawnWhereTheCameraSaysItIs) {
  Camera& camera = AddCamera({0, 5, -8}, {0, 0.5f, 0});
  AddSun();
  AddRenderer("Plane", Color(0.49f, 0.79f, 0.31f, 1.0f), false, {0, 0, 0}, {20, 1, 20});
  const Vec3 redBox(1.5f, 0.5f, 1.0f), blueBox(-2.0f, 0.5f, 0.0f);
  // Unlit, so the drawn colour can be predicted: 0.9 * 255 is about 230 and 0.1 * 255 about 26.
  AddRenderer("Box", Color(0.9f, 0.1f, 0.1f, 1.0f), true, redBox);
  AddRenderer("RoundedBox", Color(0.2f, 0.35f, 0.9f, 1.0f), false, blueBox);

  const RgbaImage image = RenderFrame();
  std::string error;
  EXPECT_TRUE(renderer->SaveScreenshot(JY_TEST_BINARY_DIR "/render_scene.png", error)) << error;
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);

  const Pixel red = PixelAt(image, camera.WorldToScreenPoint(redBox));
  EXPECT_NEAR(red[0], 230, 3) << Describe(red);
  EXPECT_NEAR(red[1], 26, 3) << Describe(red);
  EXPECT_NEAR(red[2], 26, 3) << Describe(red);
  const Pixel blue = PixelAt(image, camera.WorldToScreenPoint(blueBox));
  // Shading changes how bright the box is, so only the lead of blue over the other channels is
  // checked.
  EXPECT_GT(blue[2], blue[0] + 60) << "lit, but still blue: " << Describe(blue);
  EXPECT_GT(blue[2], blue[1] + 40) << Describe(blue);
  const Pixel grass = PixelAt(image, camera.WorldToScreenPoint({-3, 0, 4}));
  EXPECT_GT(grass[1], grass[0] + 40) << Describe(grass);
  // Row 0 is at the bottom, which puts row 715 of 720 just under the top edge.
  const Pixel sky = image.At(640, 715);
  EXPECT_GT(sky[2], sky[0]) << "sky above: " << Describe(sky);
}

TEST_F(RenderTest, WorldToScreenPointAgreesWithTheDrawnPixelWithinOnePixel) {
  Camera& camera = AddCamera({1, 4, -7}, {0, 1, 2}, Color(0, 0, 0, 1));
  // The box is tiny so that the centroid of its pixels stays close to the projection of its
  // centre. Black behind it keeps the magenta test from matching anything else.
  MeshRenderer& dot = AddRenderer("Box", Color(1, 0, 1, 1), true, {0, 0, 0}, Vec3(0.05f));
  const auto magenta = [](const Pixel& p) { return p[0] > 200 && p[1] < 60 && p[2] > 200; };
  // The points differ in depth as well as in x and y, so a wrong perspective divide would show.
  for (const Vec3& position : {Vec3(0, 1, 2), Vec3(2.5f, 0.3f, 4), Vec3(-3, 2, 6), Vec3(0.7f, -0.5f, 0.5f)}) {
    dot.object().transform().SetPosition(position);
    const RgbaImage image = RenderFrame();
    const auto drawn = Centroid(image, magenta);
    ASSERT_TRUE(drawn) << "nothing drawn for " << position.x << ", " << position.y << ", " << position.z;
    const Vec3 expected = camera.WorldToScreenPoint(position);
    EXPECT_NEAR(drawn->x, expected.x, 1.0f) << position.x << ", " << position.y << ", " << position.z;
    EXPECT_NEAR(drawn->y, expected.y, 1.0f) << position.x << ", " << position.y << ", " << position.z;
  }
}

// Without multisampling the scene is drawn in the window's own buffers: its depth buffer holds
// the box, and the frame the window shows is opaque everywhere, under the shadow as well.
TEST_F(RenderTest, TheFrameIsDrawnStraightIntoTheWindowAndLeftOpaque) {
  Camera& camera = AddCamera({0, 6, -8}, {0, 0, 0});
  AddSun();
  AddRenderer("Plane", Color(0.8f, 0.8f, 0.8f, 1.0f), true, {0, 0, 0}, {20, 1, 20});
  AddRenderer("Sphere", Color(1, 0.6f, 0.1f, 1), false, {0, 1.2f, 0});
  // Render is called directly because RenderFrame would swap, and the buffers must be inspected
  // before that.
  renderer->Render(world, window->size());
  ASSERT_EQ(renderer->drawList().shadows().size(), 1u);
  const Vec3 under = camera.WorldToScreenPoint(renderer->drawList().shadows()[0].center);
  const Vec3 sphere = camera.WorldToScreenPoint({0, 1.2f, 0});

  // Framebuffer 0 is the window's own, so the reads below bypass anything drawn off-screen.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> rgba(1280 * 720 * 4);
  glReadPixels(0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Four bytes a pixel, rows from the bottom, alpha last: (640, 715) is at (715 * 1280 + 640) * 4
  // + 3 = 3663363.
  auto alphaAt = [&](const Vec3& p) { return rgba[(static_cast<int>(p.y) * 1280 + static_cast<int>(p.x)) * 4 + 3]; };
  EXPECT_EQ(alphaAt(under), 255) << "under the shadow";
  EXPECT_EQ(alphaAt(sphere), 255) << "on the sphere";
  EXPECT_EQ(alphaAt(Vec3(640, 715, 0)), 255) << "in the sky";
  // Starts at the far value, so a read that writes nothing leaves 1.0 and fails the check below.
  float depth = 1.0f;
  glReadPixels(static_cast<int>(sphere.x), static_cast<int>(sphere.y), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  // Reading depth from a framebuffer without a depth buffer raises an error, which would be caught
  // here.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_LT(depth, 0.999f) << "the window's depth buffer holds the scene";
  window->Swap();
}

// A multisampled frame is drawn off-screen and resolved into the window.
TEST_F(RenderTest, AMultisampledFrameIsResolvedIntoTheWindow) {
  std::string error;
  // Replaces the fixture's renderer; the new one is created in the same context before the old one
  // is destroyed.
  renderer = Renderer::Create({4}, error);
  ASSERT_TRUE(renderer) << error;
  Camera& camera = AddCamera({0, 5, -8}, {0, 0.5f, 0});
  AddRenderer("Plane", Color(0.49f, 0.79f, 0.31f, 1.0f), true, {0, 0, 0}, {20, 1, 20});
  const Vec3 box(1.5f, 0.5f, 1.0f);
  AddRenderer("Box", Color(0.9f, 0.1f, 0.1f, 1.0f), true, box);
  const RgbaImage image = RenderFrame();
  const Pixel red = PixelAt(image, camera.WorldToScreenPoint(box));
  EXPECT_NEAR(red[0], 230, 3) << Describe(red);
  EXPECT_NEAR(red[1], 26, 3) << Describe(red);
  const Pixel grass = PixelAt(image, camera.WorldToScreenPoint({-3, 0, 4}));
  // 0.79 * 255 is about 201. The plane is unlit and the point lies well inside it, so averaging
  // the samples must leave the colour as it was.
  EXPECT_NEAR(grass[1], 201, 3) << Describe(grass);
}

// A host builds the scene's programs after its first frame; built ahead or on the first scene
// drawn, the scene looks the same.
TEST_F(RenderTest, TheSceneProgramsBuiltAheadDrawTheSameFrame) {
  Camera& camera = AddCamera({0, 5, -8}, {0, 0.5f, 0});
  const Vec3 box(1.5f, 0.5f, 1.0f);
  AddRenderer("Box", Color(0.9f, 0.1f, 0.1f, 1.0f), true, box);
  // Taken before the renderer is replaced, this is the reference from a renderer that was never
  // asked to build ahead.
  const Pixel lazily = PixelAt(RenderFrame(), camera.WorldToScreenPoint(box));
  std::string error;
  renderer = Renderer::Create({}, error);
  ASSERT_TRUE(renderer) << error;
  ASSERT_TRUE(renderer->BuildScenePrograms(error)) << error;
  EXPECT_TRUE(renderer->BuildScenePrograms(error)) << "a second call finds them built";
  const Pixel ahead = PixelAt(RenderFrame(), camera.WorldToScreenPoint(box));
  EXPECT_NEAR(lazily[0], 230, 3) << Describe(lazily);
  // An exact match is asked for here, unlike the tolerance of 3 against the computed colour.
  EXPECT_EQ(Describe(ahead), Describe(lazily));
}

TEST_F(RenderTest, AFloatingCasterLeavesASoftDarkerPatchOnTheGround) {
  Camera& camera = AddCamera({0, 6, -8}, {0, 0, 0});
  AddSun();
  AddRenderer("Plane", Color(0.8f, 0.8f, 0.8f, 1.0f), true, {0, 0, 0}, {20, 1, 20});
  AddRenderer("Sphere", Color(1, 0.6f, 0.1f, 1), false, {0, 1.2f, 0});
  const RgbaImage image = RenderFrame();
  ASSERT_EQ(renderer->drawList().shadows().size(), 1u);
  const ShadowBlob& blob = renderer->drawList().shadows()[0];
  const Pixel under = PixelAt(image, camera.WorldToScreenPoint(blob.center));
  // 0.7 of the radius is still inside the blob, where the shadow should have weakened but not
  // ended.
  const Pixel edge = PixelAt(image, camera.WorldToScreenPoint(blob.center + Vec3(blob.radii.x * 0.7f, 0, 0)));
  const Pixel open = PixelAt(image, camera.WorldToScreenPoint({4, 0, 2}));
  // 0.8 * 255 is 204 in each of the three channels, 612 in total. The match is exact because the
  // plane is unlit.
  EXPECT_EQ(Brightness(open), 3 * 204) << "unlit ground away from the shadow " << Describe(open);
  // A drop of 120 in the sum is 40 per channel on average.
  EXPECT_LT(Brightness(under), Brightness(open) - 120) << Describe(under);
  EXPECT_GT(Brightness(edge), Brightness(under)) << "soft towards the rim " << Describe(edge);
  EXPECT_LT(Brightness(edge), Brightness(open)) << Describe(edge);
}

TEST_F(RenderTest, RepeatedMeshesAreOneDrawAndParticlesShow) {
  Camera& camera = AddCamera({0, 12, -14}, {0, 0, 0});
  AddSun();
  for (int i = 0; i < 100; ++i) {
    // The remainder picks the column and the integer division the row, each centred on zero: i =
    // 37 lands at x = 2.5, z = -1.5.
    AddRenderer("Cylinder", Color(0.5f, 0.35f, 0.2f, 1), false, {(i % 10) - 4.5f, 0.5f, (i / 10) - 4.5f}, Vec3(0.3f));
  }
  Object& emitter = world.CreateObject("Splash");
  emitter.transform().SetPosition({0, 3, -6});
  ParticleSystem& particles = emitter.AddComponent<ParticleSystem>();
  // The world is never advanced in this test, so the burst has to come from the explicit Play
  // below.
  particles.playOnBegin = false;
  particles.speed = 0.0f;
  particles.size = 0.8f;
  particles.burstCount = 1;
  // With equal start and end colours the particle's age cannot affect the pixel checked at the
  // end.
  particles.colorStart = particles.colorEnd = Color(1, 1, 0, 1);
  particles.Play();

  const RgbaImage image = RenderFrame();
  const RenderStats& stats = renderer->stats();
  EXPECT_EQ(stats.instances, 100u);
  EXPECT_EQ(stats.particles, 1u);
  // The far cylinders use the coarse stand-in: at most two groups, each one draw, plus
  // the sky, two shadow passes and the particles.
  const auto& groups = renderer->drawList().groups();
  ASSERT_LE(groups.size(), 2u);
  // With two groups that makes 6 draw calls for 100 cylinders; one draw per object would need more
  // than 100.
  EXPECT_EQ(stats.drawCalls, 4 + static_cast<int>(groups.size()));
  const Pixel spark = PixelAt(image, camera.WorldToScreenPoint({0, 3, -6}));
  EXPECT_GT(spark[0], 200) << Describe(spark);
  EXPECT_GT(spark[1], 200) << Describe(spark);
  EXPECT_LT(spark[2], 80) << Describe(spark);
}

// More copies of a mesh than one draw holds take several draws; none of the instances is lost
// at the seams between them.
TEST_F(RenderTest, AGroupTooLargeForOneDrawIsSplitAndEveryInstanceShows) {
  // The small z offset keeps the view off the exact vertical, where a direction parallel to up
  // leaves the camera's roll undetermined.
  Camera& camera = AddCamera({0, 40, -0.01f}, {0, 0, 0});
  constexpr int kColumns = 100, kRows = 50;
  for (int i = 0; i < kColumns * kRows; ++i) {
    // Boxes stand 0.5 apart, with x from -24.75 to 24.75 and z from -12.25 to 12.25, so each has
    // its own place on the screen.
    AddRenderer("Box", Color(1, 0, 0, 1), true, {((i % kColumns) - 49.5f) * 0.5f, 0, ((i / kColumns) - 24.5f) * 0.5f},
                Vec3(0.3f));
  }
  const RgbaImage image = RenderFrame();
  const auto& groups = renderer->drawList().groups();
  ASSERT_EQ(groups.size(), 1u);
  // Drawn in one piece the group would bring the count to exactly 4, so anything above means it
  // was split.
  EXPECT_GT(renderer->stats().drawCalls, 4) << "one group of 5000 boxes, the sky and the two shadow passes";
  int missing = 0;
  for (const InstanceData& instance : groups[0]->instances) {
    // The fourth column of the model matrix is the translation, which is the box's centre.
    const Pixel p = PixelAt(image, camera.WorldToScreenPoint(Vec3(instance.model[3])));
    if (!(p[0] > 200 && p[1] < 60 && p[2] < 60)) ++missing;
  }
  EXPECT_EQ(missing, 0) << "of " << groups[0]->instances.size() << " boxes";
}

TEST_F(RenderTest, AScreenshotIsAPngOrAReasonWhyNot) {
  AddCamera({0, 2, -5}, {0, 0, 0});
  RenderFrame();
  // This frame is left unswapped, unlike the one from RenderFrame, so the screenshot is taken
  // before it is presented.
  renderer->Render(world, window->size());
  const std::string path = JY_TEST_BINARY_DIR "/render_shot.png";
  std::string error;
  ASSERT_TRUE(renderer->SaveScreenshot(path, error)) << error;
  std::ifstream file(path, std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  // A PNG file starts with a non-text byte followed by these three letters, hence the offset of 1.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");

  // Both failures reuse the same string, so each call has to leave its own reason in it. A missing
  // folder and an unwritable target are told apart by their wording.
  EXPECT_FALSE(renderer->SaveScreenshot("/no/such/folder/shot.png", error));
  EXPECT_NE(error.find("/no/such/folder"), std::string::npos) << error;
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
  EXPECT_FALSE(renderer->SaveScreenshot(JY_TEST_BINARY_DIR, error)) << "a folder is not a file";
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST_F(RenderTest, WithoutACameraTheFrameIsAnEmptySky) {
  const RgbaImage image = RenderFrame();
  // With no camera there is no clear colour to compare with, so the check is just for a strong
  // blue.
  const Pixel centre = image.At(640, 360);
  EXPECT_GT(centre[2], 200) << Describe(centre);
}

// The sky's program is built with the scene's, so a camera over nothing still gets its sky
// from a renderer that has drawn no scene yet.
TEST_F(RenderTest, ACameraOverAnEmptySceneDrawsItsSkyOnTheFirstFrame) {
  // The camera looks level, from y = 2 to y = 2, so the centre pixel lies on the horizon. No
  // object is added, which leaves the sky as the sole thing to draw.
  AddCamera({0, 2, -6}, {0, 2, 0}, Color(0.1f, 0.2f, 0.9f, 1.0f));
  const Pixel centre = RenderFrame().At(640, 360);
  EXPECT_GT(centre[2], 150) << "the sky's blue: " << Describe(centre);
  EXPECT_GT(centre[2], centre[0] + 60) << Describe(centre);
}

// Restores an environment variable when it goes out of scope.
class ScopedEnvironment {
 public:
  // Only the pointer to the name is kept, so the name must outlive this object; string literals
  // do.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because that call may invalidate the pointer
    // getenv returned.
    if (const char* old = std::getenv(name)) previous_ = old;
    ::setenv(name, value, 1);
  }
  // A variable that was not set before is removed again, since an empty value is not the same as
  // none.
  ~ScopedEnvironment() {
    if (previous_) ::setenv(name_, previous_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

TEST(WindowCreation, WithoutADisplayItFailsWithAReasonInsteadOfCrashing) {
  // X11 and Wayland are both pointed at displays that do not exist, so SDL cannot fall back from
  // one to the other.
  ScopedEnvironment display("DISPLAY", ":4321");
  ScopedEnvironment wayland("WAYLAND_DISPLAY", "no-such-wayland");
  std::string error;
  EXPECT_EQ(Window::Create({}, error), nullptr);
  EXPECT_NE(error.find("cannot open a display"), std::string::npos) << error;
}

TEST(WindowCreation, WithoutGlItFailsWithAReasonInsteadOfCrashing) {
  // SDL's dummy driver starts without a display but offers no OpenGL, so creation gets past the
  // display and fails at a later stage than in the test above.
  ScopedEnvironment driver("SDL_VIDEODRIVER", "dummy");
  std::string error;
  EXPECT_EQ(Window::Create({}, error), nullptr);
  EXPECT_NE(error.find("OpenGL"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
