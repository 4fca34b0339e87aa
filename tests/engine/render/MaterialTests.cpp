/*
 * Checks how mesh renderers share and copy materials, what the materials file yields, and what
 * errors bad names and bad files give. A renderer starts on a shared material; the first call to
 * material() makes a copy of its own, which is then the one drawn, until SetMaterial drops it. The
 * error tests feed in bad input and search the message for a fragment, so the text around that
 * fragment is free to change.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace engine {
namespace {

using test::RecordingReadContext;
using test::ScratchAssets;

class MaterialTest : public test::RenderWorldTest {
 protected:
  // Renderers given the same material name share one material until one of them calls material().
  MeshRenderer& MakeRenderer(const std::string& name, const std::string& material) {
    MeshRenderer& renderer = world.CreateObject(name).AddComponent<MeshRenderer>();
    renderer.mesh = Load<Mesh>("Sphere");
    renderer.SetMaterial(Load<Material>(material));
    return renderer;
  }
};

TEST_F(MaterialTest, ChangingOneObjectsMaterialLeavesTheOthersAlone) {
  MeshRenderer& first = MakeRenderer("A", "FruitOrange");
  MeshRenderer& second = MakeRenderer("B", "FruitOrange");
  // Held by value and taken before the change, so it still has the old colour even if the shared
  // material were altered by mistake.
  const Color orange = first.sharedMaterial().color;

  first.material().color = Color(1, 0, 0, 1);

  EXPECT_EQ(first.drawnMaterial().color, Color(1, 0, 0, 1));
  EXPECT_EQ(second.drawnMaterial().color, orange);
  EXPECT_EQ(first.sharedMaterial().color, orange);
  // Comparing addresses shows that a second call returns the same copy. A fresh copy each time
  // would lose earlier edits.
  EXPECT_EQ(&first.material(), &first.material()) << "the copy is made once";
  first.SetMaterial(Load<Material>("FruitApple"));
  EXPECT_FALSE(first.HasOwnMaterial());
  EXPECT_EQ(first.drawnMaterial().color, Load<Material>("FruitApple")->color);
}

TEST_F(MaterialTest, ASpawnedCopyGetsItsOwnCopyOfAnOwnMaterial) {
  MeshRenderer& original = MakeRenderer("Fruit", "FruitOrange");
  original.material().color = Color(0, 0, 1, 1);
  // The spawned object takes over the blue of the original's own material. Changing the copy to
  // green afterwards must leave the original blue, which shows that the two do not point at one
  // material.
  Object& copy = world.Spawn(original.object());
  auto* copied = copy.GetComponent<MeshRenderer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->drawnMaterial().color, Color(0, 0, 1, 1));
  copied->material().color = Color(0, 1, 0, 1);
  EXPECT_EQ(original.drawnMaterial().color, Color(0, 0, 1, 1));
}

TEST_F(MaterialTest, TheMaterialsFileReadsWithTheColoursItStates) {
  // The comparison is exact, so each pair of hex digits has to be divided by 255 just as here,
  // with no colour space conversion: 0x7C is 124, about 0.486.
  EXPECT_EQ(Load<Material>("Grass")->color, Color(0x7C / 255.0f, 0xC9 / 255.0f, 0x50 / 255.0f, 1.0f));
  EXPECT_TRUE(Load<Material>("BottleGlass")->IsTransparent());
  EXPECT_FALSE(Load<Material>("Grass")->IsTransparent());
  EXPECT_TRUE(Load<Material>("ShopLight")->unlit);
  EXPECT_FALSE(Load<Material>("FenceWood")->unlit);
}

// The scene loader reads asset fields through their codecs; an unknown name fails the field.
TEST_F(MaterialTest, UnknownAssetNamesInSceneFieldsAreErrorsNamingThem) {
  struct Case {
    const char* field;
    Json value;
    const char* expected;
  };
  MeshRenderer& renderer = world.CreateObject("R").AddComponent<MeshRenderer>();
  Animator& animator = world.CreateObject("A").AddComponent<Animator>();
  const Case rendererCases[] = {
      {"mesh", "Teapot", "unknown mesh \"Teapot\""},
      {"material", "Plaid", "unknown material \"Plaid\""},
  };
  for (const Case& c : rendererCases) {
    // A new context for each case keeps failures from adding up, so the count of one below holds
    // for this field alone.
    RecordingReadContext context(world.assets());
    renderer.type().FindField(c.field)->read(renderer, c.value, context);
    ASSERT_EQ(context.failures.size(), 1u) << c.field;
    EXPECT_NE(context.failures[0].find(c.expected), std::string::npos) << context.failures[0];
  }
  RecordingReadContext context(world.assets());
  animator.type().FindField("states")->read(animator, Json::parse(R"([{"when": "", "clip": "Moonwalk"}])"), context);
  ASSERT_EQ(context.failures.size(), 1u);
  EXPECT_NE(context.failures[0].find("unknown animation clip \"Moonwalk\""), std::string::npos) << context.failures[0];
  // The field is a list, so the message must give the index of the bad entry as well as the clip's
  // name.
  EXPECT_NE(context.failures[0].find("[0]"), std::string::npos) << context.failures[0];
}

TEST(MaterialFile, ABrokenFileIsAnErrorNamingTheFileTheEntryAndTheField) {
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
    const char* expected;
  };
  // Well-formed JSON with 200 arrays inside the object, so only the depth limit can reject it. The
  // table below keeps a pointer into this string, which therefore has to outlive it unchanged.
  const std::string deep = "{\"Grass\": " + std::string(200, '[') + std::string(200, ']') + "}";
  // The table covers reading, parsing and field checks. 1e999 is past the largest double, about
  // 1.8e308, and is reported as invalid JSON, while "#12345" parses as JSON but is one digit short
  // of a colour.
  const Case cases[] = {
      {"missing file", nullptr, "cannot read materials.json"},
      {"not JSON", "{\"Grass\": ", "materials.json is not valid JSON"},
      {"number beyond a double", R"({"Grass": {"color": [1e999, 0, 0]}})", "materials.json is not valid JSON"},
      {"nested too deep", deep.c_str(), "materials.json is not valid JSON: nested deeper than"},
      {"bad colour", R"({"Grass": {"color": "#12345"}})", "materials.json: material \"Grass\": color: expected a colour"},
      {"unknown field", R"({"Grass": {"colour": "#123456"}})", "material \"Grass\": unknown field \"colour\""},
      {"not an object", R"(["Grass"])", "materials.json: expected an object"},
  };
  for (const Case& c : cases) {
    ScratchAssets scratch;
    if (c.text) scratch.Write("materials.json", c.text);
    // Each case has its own world and scratch assets, so neither a material loaded earlier nor a
    // file from another case can hide the error.
    World world;
    world.assets().SetRoot(scratch.root);
    RegisterRenderAssets(world.assets());
    std::string error;
    EXPECT_FALSE(world.assets().Load<Material>("Grass", error)) << c.name;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace engine
