// The overlay's scene data: button bindings and sprites read as a scene file gives them.
#include <fstream>

#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiTypes.hpp"

namespace engine {
namespace {

// True when every word occurs somewhere in the text. Order does not matter but case does, so the
// tests pin down what a message must name without fixing its wording.
bool Mentions(const std::string& text, std::initializer_list<const char*> words) {
  for (const char* word : words) {
    if (text.find(word) == std::string::npos) return false;
  }
  return true;
}

class SceneDataTest : public ::testing::Test {
 protected:
  // The body runs once all the members below exist, so the world's asset store is there to be
  // given the UI asset types and the temporary folder as its root.
  SceneDataTest() {
    RegisterUiAssets(world.assets());
    world.assets().SetRoot(assets.path);
  }

  // Reads the fields into the shared button, then resolves references as a second step, because a
  // binding names its target by text and the object has to be looked up in the world. The list
  // returned holds the errors of both steps.
  std::vector<std::string> ReadButton(const Json& fields) {
    test::FieldReader reader(world);
    reader.Read(button, fields);
    reader.ResolveReferences();
    return reader.errors;
  }

  // Declared before the world so that the folder is there first and is removed only after the
  // world and its assets are gone.
  test::TempFolder assets;
  World world;
  // The object names Shop and Buy matter: the JSON in the tests finds its targets by them.
  test::Counter& counter = world.CreateObject("Shop").AddComponent<test::Counter>();
  Button& button = world.CreateObject("Buy").AddComponent<Button>();
};

TEST_F(SceneDataTest, OnClickBindsOperationsByName) {
  // Both entries mean the same component, once with its type spelled out and once by object name
  // alone.
  const auto errors = ReadButton(Json::parse(R"({"onClick": [
      {"target": "Shop#Counter", "operation": "Increment"},
      {"target": "Shop", "operation": "Increment"}]})"));
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(button.onClick.size(), 2u);
  EXPECT_EQ(button.onClick[1].target.get(), &counter) << "without #Type, the component that has the operation";
  button.Click();
  // A click runs each binding in the list, and both lead to this counter, so one click counts two.
  EXPECT_EQ(counter.count, 2);
  // Writing the field back gives the full object and type form, so a saved scene does not depend
  // on searching for a component that has the operation.
  EXPECT_EQ(TypeOf<Button>().FindField("onClick")->write(button, WriteContext{})[0],
            Json::parse(R"({"target": "Shop#Counter", "operation": "Increment"})"));
}

TEST_F(SceneDataTest, BadBindingsAreErrorsNamingTheField) {
  struct Case {
    const char* json;
    std::initializer_list<const char*> mentions;
  };
  // Each row holds one mistake. When the target names a component type, the message also lists the
  // operations that type offers. The last row is a bare JSON string where an object is expected.
  const Case cases[] = {
      {R"({"target": "Shop#Counter", "operation": "Explode"})", {"Counter", "\"Explode\"", "Increment, Reset"}},
      {R"({"target": "Shop", "operation": "Explode"})", {"Shop", "\"Explode\""}},
      {R"({"target": "Shop#Panel", "operation": "Increment"})", {"Panel"}},
      {R"({"target": "Nowhere", "operation": "Increment"})", {"Nowhere"}},
      {R"({"target": "Shop#Counter"})", {"operation"}},
      {R"({"operation": "Increment"})", {"target"}},
      {R"({"target": "Shop#Counter", "operation": "Increment", "when": 1})", {"when"}},
      {R"("Shop.Increment")", {"target"}},
  };
  for (const Case& c : cases) {
    // Each entry is wrapped in an array of one, as the field expects a list. ReadButton makes a
    // new reader on each call, so errors from earlier rows do not add up.
    const auto errors = ReadButton(Json{{"onClick", Json::array({Json::parse(c.json)})}});
    ASSERT_EQ(errors.size(), 1u) << c.json;
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the message begins with the field's name.
    EXPECT_EQ(errors[0].rfind("onClick", 0), 0u) << errors[0];
    EXPECT_TRUE(Mentions(errors[0], c.mentions)) << c.json << " gave: " << errors[0];
  }
}

TEST_F(SceneDataTest, SpawnedCopiesAreBoundInsideTheCopy) {
  Object& prefab = world.CreateObject("Prefab");
  auto& prefabCounter = world.CreateObject("Counter", &prefab).AddComponent<test::Counter>();
  auto& prefabButton = world.CreateObject("Button", &prefab).AddComponent<Button>();
  // One target lies inside the template and one outside it. Only the first may be redirected when
  // the template is copied.
  prefabButton.onClick.push_back({Handle<Component>(&prefabCounter), "Increment"});
  prefabButton.onClick.push_back({Handle<Component>(&counter), "Increment"});
  int templateHeard = 0;
  prefabButton.onClickEvent.AddListener([&] { ++templateHeard; });

  Object& copy = world.Spawn(prefab);
  // Only the copy's button is clicked, so a count on the template's own counter would mean that
  // the binding still pointed back at the original.
  copy.Find("Button")->GetComponent<Button>()->Click();
  EXPECT_EQ(copy.Find("Counter")->GetComponent<test::Counter>()->count, 1);
  EXPECT_EQ(prefabCounter.count, 0);
  EXPECT_EQ(counter.count, 1) << "a target outside the template stays as it is";
  EXPECT_EQ(templateHeard, 0) << "code listeners are not copied";
}

TEST_F(SceneDataTest, SpritesOpenWithTheirSizeAndDecodeLater) {
  // A sprite's name is its path below the sprites folder without the extension, so this file is
  // loaded as dot and the next one as icons/coin.
  test::WritePng(assets.path / "sprites" / "dot.png", 3, 2, {10, 200, 30, 255});
  test::WritePng(assets.path / "sprites" / "icons" / "coin.png", 4, 4, {255, 255, 0, 255});
  Image& image = world.CreateObject("Icon").AddComponent<Image>();
  test::FieldReader reader(world);
  reader.Read(image, Json::parse(R"({"sprite": "dot", "preserveAspect": true})"));
  ASSERT_TRUE(reader.errors.empty()) << reader.errors.front();
  ASSERT_TRUE(image.sprite);
  EXPECT_EQ(image.sprite->size(), Vec2(3, 2));
  // The largest 3:2 picture in a 300 x 300 square is limited by the width: the scale is min(300 /
  // 3, 300 / 2) = 100, giving 300 x 200. The 100 left over in height is split evenly, so it starts
  // at y = 50.
  const UiRect fitted = image.SpriteRect({{0, 0}, {300, 300}});
  EXPECT_EQ(fitted.size, Vec2(300, 200));
  EXPECT_EQ(fitted.position, Vec2(0, 50));

  const auto& pixels = image.sprite->pixels();
  // Four bytes a pixel for 3 x 2 pixels makes 24. Index 1 is the green byte of the first pixel,
  // written as 200 above.
  ASSERT_EQ(pixels.size(), 3u * 2u * 4u);
  EXPECT_EQ(pixels[1], 200);

  std::string error;
  auto coin = world.assets().Load<Sprite>("icons/coin", error);
  ASSERT_TRUE(coin) << error;
  // The width is known although nothing has asked for the pixels yet, which is what makes removing
  // the file below a real check of late reading.
  EXPECT_EQ(coin->width(), 4);

  // The pixels are read on first use, not when the scene loads.
  std::filesystem::remove(assets.path / "sprites" / "icons" / "coin.png");
  test::LogCapture log;
  EXPECT_TRUE(coin->pixels().empty());
  // The second call must give the same empty result without trying and warning again, hence
  // exactly one warning below. A sprite drawn every frame would otherwise flood the log.
  EXPECT_TRUE(coin->pixels().empty());
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_TRUE(Mentions(log.warnings[0], {"coin"}));
}

TEST_F(SceneDataTest, BadSpriteNamesAreAssetErrors) {
  // An output file stream does not create missing folders, so this has to come before the files
  // are written.
  std::filesystem::create_directories(assets.path / "sprites");
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // any sprite is loaded.
  std::ofstream(assets.path / "sprites" / "broken.png") << "not a png";
  // A TGA header claiming 134632526 x 1383333888 pixels in 17 bytes.
  const unsigned char hugeTga[] = {0x00, 0x00, 0x02, 0x08, 0x06, 0x54, 0x4e, 0x52, 0x74,
                                   0x00, 0x00, 0xff, 0x8d, 0x49, 0xf2, 0x60, 0x18};
  std::ofstream(assets.path / "sprites" / "huge.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(hugeTga), sizeof hugeTga);
  struct Case {
    const char* name;
    std::initializer_list<const char*> mentions;
  };
  // Each message has to name the sprite and say why it failed. The last name climbs out of the
  // sprites folder and must be refused for that reason, not reported as a missing file.
  const Case cases[] = {
      {"missing", {"unknown sprite \"missing\"", "missing.png"}},
      {"broken", {"broken", "not a readable image"}},
      {"huge", {"huge", "not a readable image", "not a PNG"}},
      {"../escape", {"escape", "inside the sprites folder"}},
  };
  for (const Case& c : cases) {
    Panel& panel = world.CreateObject("Panel").AddComponent<Panel>();
    test::FieldReader reader(world);
    // Unlike a button's target, a sprite name is checked during the read itself, so the error is
    // there without resolving references.
    reader.Read(panel, Json{{"sprite", c.name}});
    ASSERT_EQ(reader.errors.size(), 1u) << c.name;
    EXPECT_EQ(reader.errors[0].rfind("sprite: ", 0), 0u) << reader.errors[0];
    EXPECT_TRUE(Mentions(reader.errors[0], c.mentions)) << reader.errors[0];
  }
}

TEST(UiTypesTest, EveryComponentIsRegisteredWithItsFields) {
  RegisterUiTypes();
  for (const char* name : {"Canvas", "RectTransform", "Panel", "Text", "Image", "Button", "InputField", "WorldLabel"}) {
    EXPECT_NE(TypeRegistry::Global().Find(name), nullptr) << name;
  }
  const TypeInfo* panel = TypeRegistry::Global().Find("Panel");
  // Stops the test here if the type is missing, because the next line goes through the pointer.
  ASSERT_NE(panel, nullptr);
  for (const char* field : {"color", "raycastTarget", "sprite", "cornerRadius"}) EXPECT_NE(panel->FindField(field), nullptr) << field;
  EXPECT_NE(TypeRegistry::Global().Find("Button")->FindOperation("Click"), nullptr);

  // Enumerations are written by name.
  World world;
  Canvas& canvas = world.CreateObject("Overlay").AddComponent<Canvas>();
  test::FieldReader reader(world);
  // The same reader is used for both reads and keeps its errors. That is why the list must be
  // empty after this one: the single error found later then belongs to the bad name.
  reader.Read(canvas, Json::parse(R"({"scaleMode": "ConstantPixelSize", "sortOrder": 3})"));
  EXPECT_TRUE(reader.errors.empty());
  EXPECT_EQ(canvas.scaleMode, CanvasScaleMode::ConstantPixelSize);
  reader.Read(canvas, Json::parse(R"({"scaleMode": "Stretchy"})"));
  ASSERT_EQ(reader.errors.size(), 1u);
  // The message names the field, the value it was given and the names it would accept, so a typing
  // slip in a scene file can be mended from the log alone.
  EXPECT_TRUE(Mentions(reader.errors[0], {"scaleMode", "Stretchy", "ScaleWithScreenSize"}));
}

}  // namespace
}  // namespace engine
