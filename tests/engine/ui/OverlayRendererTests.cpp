// The overlay drawn into a real window (under Xvfb when there is no display), checked by pixels.
#include <SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "VirtualDisplay.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/UiTypes.hpp"
#include "engine/ui/WorldLabel.hpp"
#include "engine/ui/draw/OverlayRenderer.hpp"


namespace engine {
namespace {

// The window, the UI's screen size and the read-back buffer share these dimensions, so one pair of
// coordinates means the same pixel in all three.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Uses the shared private display when DISPLAY is unset; remembers why windows cannot be made.
class DisplayEnvironment : public ::testing::Environment {
 public:
  // Runs once before the first test. A problem is stored instead of reported, and each fixture
  // SetUp turns it into a skip; an empty string means windows can be made.
  void SetUp() override {
    auto& virtualDisplay = engine::test::VirtualDisplay::Ensure();
    if (!virtualDisplay.available()) {
      problem = virtualDisplay.reason();
      return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) problem = std::string("SDL cannot open the display: ") + SDL_GetError();
  }
  void TearDown() override {
    // SDL is shut down only when its initialisation succeeded.
    if (problem.empty()) SDL_Quit();
  }

  std::string problem;
};

// Registered during static initialisation, ahead of the test run. GoogleTest owns the environment
// and deletes it, so this pointer is just for reading the stored problem.
DisplayEnvironment* display = static_cast<DisplayEnvironment*>(::testing::AddGlobalTestEnvironment(new DisplayEnvironment));

struct Pixel {
  int r, g, b;
};

class OverlayRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display->problem.empty()) GTEST_SKIP() << display->problem;
    // SDL applies these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("overlay test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (!window) GTEST_SKIP() << "no OpenGL window on this display: " << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    if (!context) GTEST_SKIP() << "no OpenGL 3.3 core context on this display: " << SDL_GetError();
    SDL_GL_MakeCurrent(window, context);

    RegisterUiAssets(world.assets());
    world.assets().SetRoot(assets.path);
    ui.SetScreenSize({kWidth, kHeight});
  }

  // GoogleTest calls this after a skipped SetUp too, so the window or the context may be null. The
  // renderer goes first because its GL objects live in the context, and the context before its
  // window.
  void TearDown() override {
    renderer.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
  }

  // The assertion returns from this helper alone, which is why it has to be void.
  void CreateRenderer(const std::filesystem::path& fonts) {
    std::string error;
    renderer = OverlayRenderer::Create(window, context, fonts, error);
    ASSERT_TRUE(renderer) << error;
  }

  // A red panel with white text, a green image and a blue world label.
  void BuildScene() {
    // Written before the sprite is loaded further down, which finds it under the assets root by
    // the name leaf.
    test::WritePng(assets.path / "sprites" / "leaf.png", 4, 4, {0, 255, 0, 255});
    Object& overlay = world.CreateObject("Overlay");
    // Keeps one canvas unit equal to one window pixel, so the positions below can be sampled
    // directly.
    overlay.AddComponent<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
    // Covers x from 20 to 220 and y from 20 to 160.
    Object& panel = test::MakeElement(world, "Panel", overlay, {20, 20}, {200, 140});
    panel.AddComponent<Panel>().color = {1, 0, 0, 1};
    panel.AddComponent<Button>();
    Object& caption = world.CreateObject("Caption", &panel);
    // Fills the parent panel, so the caption is laid out inside its rectangle.
    caption.AddComponent<RectTransform>().Stretch();
    auto& text = caption.AddComponent<Text>();
    text.text = "HI";
    text.fontSize = 80.0f;

    Object& leaf = test::MakeElement(world, "Leaf", overlay, {240, 20}, {60, 60});
    std::string error;
    auto& image = leaf.AddComponent<Image>();
    image.sprite.name = "leaf";
    image.sprite.asset = world.assets().Load<Sprite>("leaf", error);
    ASSERT_TRUE(image.sprite) << error;

    auto& label = world.CreateObject("Sign").AddComponent<WorldLabel>();
    // At ten pixels per unit this is 40 by 20 pixels around (260, 180): x from 240 to 280, y from
    // 170 to 190.
    label.size = {4, 2};
    label.backgroundColor = {0, 0, 1, 1};
    label.cornerRadius = 0.0f;
  }

  // Clears to black, draws the overlay and copies the result into pixels, which At and CountWhite
  // read until the next call. The copy is made before the swap, after which the back buffer is
  // undefined.
  void DrawFrame() {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Ten pixels per unit around (260, 180).
    renderer->Draw(world, {kWidth, kHeight}, [](Vec3 p) { return Vec3(260 + 10 * p.x, 180 + 10 * p.y, 10 + p.z); });
    glFinish();
    pixels.resize(kWidth * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    SDL_GL_SwapWindow(window);
  }

  // Bottom-left origin, like the overlay's rectangles and glReadPixels.
  Pixel At(int x, int y) const {
    // Four bytes a pixel: (25, 25) starts at (25 * 320 + 25) * 4 = 32100. Coordinates are not
    // checked, so they must lie inside the window, and a frame must have been drawn.
    const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2]};
  }

  // The upper bounds are excluded, so a scan to kWidth or kHeight stays inside the buffer. The
  // threshold of 200 also counts the brighter part of antialiased edges.
  int CountWhite(int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) count += At(x, y).r > 200 && At(x, y).g > 200 && At(x, y).b > 200;
    }
    return count;
  }

  test::TempFolder assets;
  World world;
  UiSystem ui{world};
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<OverlayRenderer> renderer;
  std::vector<unsigned char> pixels;
};

// A tolerance of 8 out of 255 absorbs rounding and slight blending.
void ExpectColor(Pixel actual, Pixel expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 8) << what;
  EXPECT_NEAR(actual.g, expected.g, 8) << what;
  EXPECT_NEAR(actual.b, expected.b, 8) << what;
}

TEST_F(OverlayRendererTest, DrawsPanelsTextImagesAndLabels) {
  CreateRenderer(OverlayRenderer::kDefaultFontFolder);
  BuildScene();
  DrawFrame();
  EXPECT_FALSE(renderer->usesBuiltInFont());
  ExpectColor(At(25, 25), {255, 0, 0}, "panel corner");
  ExpectColor(At(10, 200), {0, 0, 0}, "empty screen");
  ExpectColor(At(270, 50), {0, 255, 0}, "image");
  ExpectColor(At(260, 180), {0, 0, 255}, "world label plate");
  // Five pixels left of the plate's edge at x = 240, and above the panel's top at y = 160.
  ExpectColor(At(235, 180), {0, 0, 0}, "beside the plate");
  EXPECT_GT(CountWhite(60, 50, 180, 130), 300) << "the caption's glyphs";
  EXPECT_EQ(CountWhite(0, 0, 20, kHeight), 0) << "no text outside the panel";

  // A pressed button darkens its panel.
  ui.SetPointer(UiSystem::kMousePointer, {25, 25}, true);
  DrawFrame();
  ExpectColor(At(25, 25), {199, 0, 0}, "pressed panel");
}

// A rounded panel is cut along its corner's arc and whole along its straight sides.
TEST_F(OverlayRendererTest, RoundedPanelsAreCutAlongTheirCornersArcs) {
  CreateRenderer(OverlayRenderer::kDefaultFontFolder);
  Object& overlay = world.CreateObject("Overlay");
  overlay.AddComponent<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
  Object& element = test::MakeElement(world, "Panel", overlay, {20, 20}, {200, 140});
  auto& panel = element.AddComponent<Panel>();
  panel.color = {1, 0, 0, 1};
  panel.cornerRadius = 30.0f;
  DrawFrame();
  // Each corner's arc is centred 30 pixels in from both of its sides.
  const struct {
    // The panel ends at x = 220 and y = 160, so its last pixels are 219 and 159.
    int x, y;  // the corner's outermost pixel
    int dx, dy;  // inwards
  } corners[] = {{20, 20, 1, 1}, {219, 20, -1, 1}, {20, 159, 1, -1}, {219, 159, -1, -1}};
  for (const auto& c : corners) {
    const std::string where = "corner at " + std::to_string(c.x) + "," + std::to_string(c.y);
    ExpectColor(At(c.x, c.y), {0, 0, 0}, (where + ": cut off").c_str());
    // For the corner at (20, 20) the arc's centre is (50, 50). Five pixels in, (25, 25) is 35.4
    // away and outside the radius of 30; twelve in, (32, 32) is 25.5 away and inside.
    ExpectColor(At(c.x + 5 * c.dx, c.y + 5 * c.dy), {0, 0, 0}, (where + ": outside the arc").c_str());
    ExpectColor(At(c.x + 12 * c.dx, c.y + 12 * c.dy), {255, 0, 0}, (where + ": inside the arc").c_str());
    // Forty pixels along the side is past the 30 the arc takes up, so the edge pixel itself must
    // be filled.
    ExpectColor(At(c.x + 40 * c.dx, c.y), {255, 0, 0}, (where + ": the straight side beside it").c_str());
    ExpectColor(At(c.x, c.y + 40 * c.dy), {255, 0, 0}, (where + ": the other side beside it").c_str());
  }
  ExpectColor(At(120, 90), {255, 0, 0}, "the middle");
}

// Text, outlines and filled shapes sample the glyph atlas, which keeps a unit of its own, so
// they join the draw of the sprite around them: four commands (an image, the caption's outline,
// the caption, an image), one draw.
TEST_F(OverlayRendererTest, TextBetweenTwoImagesOfOneSpriteJoinsTheirDraw) {
  CreateRenderer(OverlayRenderer::kDefaultFontFolder);
  test::WritePng(assets.path / "sprites" / "leaf.png", 4, 4, {0, 255, 0, 255});
  Object& overlay = world.CreateObject("Overlay");
  overlay.AddComponent<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
  std::string error;
  // The first pass adds the left image and then the caption, the second only the right image,
  // which puts the text between the two in drawing order.
  for (const auto& [name, x] : {std::pair{"Left", 20.0f}, std::pair{"Right", 240.0f}}) {
    auto& image = test::MakeElement(world, name, overlay, {x, 20}, {60, 60}).AddComponent<Image>();
    image.sprite.name = "leaf";
    image.sprite.asset = world.assets().Load<Sprite>("leaf", error);
    ASSERT_TRUE(image.sprite) << error;
    if (x > 100.0f) break;
    // Spans x from 90 to 230, clear of the images at 20 to 80 and 240 to 300, so their colours can
    // be sampled without text over them.
    auto& text = test::MakeElement(world, "Caption", overlay, {90, 20}, {140, 200}).AddComponent<Text>();
    text.text = "HI";
    text.fontSize = 80.0f;
    text.effect = TextEffect::Outline;
    text.effectColor = {0, 0, 1, 1};
    text.effectDistance = 2.0f;
  }
  DrawFrame();
  EXPECT_EQ(renderer->lastFrame().commands, 4);
  EXPECT_EQ(renderer->lastFrame().drawCalls, 1);
  ExpectColor(At(50, 50), {0, 255, 0}, "the left image");
  ExpectColor(At(270, 50), {0, 255, 0}, "the right image");
  EXPECT_GT(CountWhite(90, 20, 230, 220), 300) << "the caption's glyphs";
}

// The same picture twice is uploaded once; a change goes up and is what is drawn.
TEST_F(OverlayRendererTest, AnUnchangedFrameIsNotUploadedAgain) {
  CreateRenderer(OverlayRenderer::kDefaultFontFolder);
  BuildScene();
  DrawFrame();
  EXPECT_TRUE(renderer->lastFrame().uploaded);
  DrawFrame();
  EXPECT_FALSE(renderer->lastFrame().uploaded);
  ExpectColor(At(25, 25), {255, 0, 0}, "the panel, drawn from the kept buffers");
  // The field is written directly and nothing notifies the renderer, so the next draw has to
  // notice the change by itself.
  world.Find("Overlay/Panel")->GetComponent<Panel>()->color = {0, 1, 0, 1};
  DrawFrame();
  EXPECT_TRUE(renderer->lastFrame().uploaded);
  ExpectColor(At(25, 25), {0, 255, 0}, "the panel after its colour changed");
}

// An outline rings the glyphs at its distance: just outside the white strokes it is blue, a few
// pixels past its width the screen is untouched, and the strokes themselves stay white.
TEST_F(OverlayRendererTest, OutlinedTextIsRingedAtTheOutlinesDistance) {
  CreateRenderer(OverlayRenderer::kDefaultFontFolder);
  Object& overlay = world.CreateObject("Overlay");
  overlay.AddComponent<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
  Object& caption = test::MakeElement(world, "Caption", overlay, {20, 20}, {280, 200});
  auto& text = caption.AddComponent<Text>();
  // A single upright stroke, so a scan from the left meets one clear edge.
  text.text = "I";
  text.fontSize = 80.0f;
  text.effect = TextEffect::Outline;
  text.effectColor = {0, 0, 1, 1};
  text.effectDistance = 2.0f;
  DrawFrame();
  // Half way up the caption's rectangle, which spans y from 20 to 220.
  const int row = 120;
  int firstWhite = -1;
  for (int x = 0; x < kWidth && firstWhite < 0; ++x) {
    // Red and green are enough to tell the white stroke from the blue outline, which has neither.
    // The loop stops at the first hit.
    if (At(x, row).r > 200 && At(x, row).g > 200) firstWhite = x;
  }
  // Catches a stroke that was not found, which leaves -1, and keeps the samples to its left on the
  // screen.
  ASSERT_GT(firstWhite, 10) << "the stroke on row " << row;
  // Two pixels out matches the outline's distance; the sample at six is four pixels beyond it.
  const Pixel ring = At(firstWhite - 2, row);
  EXPECT_GT(ring.b, 150) << "the outline beside the stroke";
  EXPECT_LT(ring.r, 80) << "the outline beside the stroke";
  ExpectColor(At(firstWhite - 6, row), {0, 0, 0}, "past the outline");
  ExpectColor(At(firstWhite + 2, row), {255, 255, 255}, "inside the stroke");
  int blue = 0;
  for (int y = 20; y < 220; ++y) {
    // Counting over the whole caption shows the outline is more than the one spot sampled above.
    for (int x = 20; x < 300; ++x) blue += At(x, y).b > 150 && At(x, y).r < 80;
  }
  EXPECT_GT(blue, 100) << "a ring round the whole glyph";
}

TEST_F(OverlayRendererTest, MissingFontsFallBackToTheBuiltInFontWithOneWarning) {
  // Has to exist before the renderer is created, since the warning about the fonts is raised
  // there.
  test::LogCapture log;
  CreateRenderer(assets.path / "no-fonts-here");
  EXPECT_TRUE(renderer->usesBuiltInFont());
  // Stops the test here if there is no warning, as the next check reads the first one.
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_NE(log.warnings[0].find("no-fonts-here"), std::string::npos) << log.warnings[0];
  BuildScene();
  DrawFrame();
  EXPECT_GT(CountWhite(60, 50, 180, 130), 100) << "the caption, in the built-in font";
  // Drawing with the built-in font must not repeat the warning.
  EXPECT_EQ(log.warnings.size(), 1u);
}

SDL_Event KeyDown(SDL_Keycode key) {
  // Zeroed, so the event carries no modifier keys and is not a repeat.
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  return event;
}

TEST_F(OverlayRendererTest, EventsReachTheInspectorAndTheSelectedField) {
  CreateRenderer(OverlayRenderer::kDefaultFontFolder);
  Object& overlay = world.CreateObject("Overlay");
  overlay.AddComponent<Canvas>();
  Object& box = test::MakeElement(world, "Name", overlay, {10, 10}, {200, 40});
  auto& field = box.AddComponent<InputField>();
  DrawFrame();

  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  // SDL keeps the typed text in a fixed array inside the event, so the copy is bounded by its
  // size.
  std::snprintf(typed.text.text, sizeof(typed.text.text), "%s", "ab");
  renderer->ProcessEvent(&typed, &ui);
  EXPECT_EQ(field.text, "") << "nothing is selected yet";
  field.Select();
  // The same event is sent again, so the selection is the one thing that changed. It enters "ab",
  // and the backspace leaves "a".
  renderer->ProcessEvent(&typed, &ui);
  const SDL_Event backspace = KeyDown(SDLK_BACKSPACE);
  renderer->ProcessEvent(&backspace, &ui);
  EXPECT_EQ(field.text, "a");
  const SDL_Event enter = KeyDown(SDLK_RETURN);
  renderer->ProcessEvent(&enter, &ui);
  // Return ends the editing and gives up the focus.
  EXPECT_FALSE(field.IsFocused());

  EXPECT_FALSE(renderer->inspectorVisible());
  const SDL_Event f1 = KeyDown(SDLK_F1);
  EXPECT_TRUE(renderer->ProcessEvent(&f1, &ui));
  EXPECT_TRUE(renderer->inspectorVisible());
  // A frame is drawn while the inspector is open, so that its drawing runs too before F1 closes
  // it.
  DrawFrame();
  renderer->ProcessEvent(&f1, &ui);
  EXPECT_FALSE(renderer->inspectorVisible());
}

// Uses no fixture, so it runs even where the other tests are skipped for want of a display.
TEST(OverlayRendererSetupTest, RejectsMissingWindow) {
  std::string error;
  EXPECT_EQ(OverlayRenderer::Create(nullptr, nullptr, OverlayRenderer::kDefaultFontFolder, error), nullptr);
  EXPECT_NE(error.find("window"), std::string::npos);
}

}  // namespace
}  // namespace engine
