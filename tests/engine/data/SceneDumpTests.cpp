// The scene dump: every object in hierarchy order with its placement and field values, written
// so that it reads back into the same values and two identical runs give identical text.
#include <gmock/gmock.h>

#include "DataTestSupport.hpp"
#include "engine/data/SceneDump.hpp"

using namespace engine;
using namespace datatest;

namespace {

// Sets up a Shop turned by 90 degrees with a switched-off Counter below it, whose Kitchen has a
// value in every field. The Fruit prefab is not placed anywhere; it comes in only through the
// reference "prefab:Fruit".
class Dump : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    WritePrefab("Fruit", R"({"name": "Fruit", "components": [{"type": "Probe", "count": 2}]})");
    WriteScene("Shop", R"({"objects": [
      {"name": "Shop", "position": [1, 0, 0], "rotation": [0, 90, 0], "children": [
        {"name": "Counter", "position": [0, 0, 2], "scale": 3, "active": false, "components": [
          {"type": "Kitchen", "flag": true, "amount": 4, "speed": 0.25, "title": "bar", "offset": [1, 2, 3],
           "tint": "#336699", "fruit": "Orange", "target": "Shop", "anchor": "Shop/Counter#Transform",
           "probe": "Shop#Probe", "targets": ["Shop", "prefab:Fruit", null], "lines": [{"count": 2, "fruit": "Pomegrade", "box": "Shop"}],
           "mesh": "Sphere"}]}],
       "components": [{"type": "Probe", "count": 1, "label": "front"}]}]})");
  }
};

TEST_F(Dump, ListsEveryObjectInHierarchyOrderWithWorldPlacementAndFields) {
  ASSERT_TRUE(Load("Shop"));
  // Objects made in code must be listed too, and so must those kept alive across scenes, here with
  // a child.
  Object& game = world.CreateObject("Game");
  world.CreateObject("Save", &game);
  world.KeepAlive(game);
  const Json dump = DumpScene(world);

  const Json& objects = dump["objects"];
  // Two objects from the scene and two made in code; the Fruit template is in the world as well
  // but is not listed.
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0]["path"], "Shop");
  EXPECT_EQ(objects[1]["path"], "Shop/Counter");
  EXPECT_EQ(objects[2]["path"], "Game");
  EXPECT_EQ(objects[3]["path"], "Game/Save");

  const Json& counter = objects[1];
  EXPECT_EQ(counter["active"], false);
  EXPECT_EQ(counter["activeInHierarchy"], false);
  EXPECT_EQ(objects[0]["activeInHierarchy"], true);
  // World position: yaw 90 turns the local +z offset into +x.
  EXPECT_NEAR(counter["position"][0].get<double>(), 3.0, 1e-5);
  // The Shop stands at x = 1 and the Counter's offset of 2 is turned onto x, giving 1 + 2 = 3
  // there and 0 left on z.
  EXPECT_NEAR(counter["position"][2].get<double>(), 0.0, 1e-5);
  // A quaternion holds half the angle, and sine and cosine of 45 degrees are both the root of 0.5.
  EXPECT_NEAR(counter["rotation"]["y"].get<double>(), std::sqrt(0.5), 1e-5);
  EXPECT_NEAR(counter["rotation"]["w"].get<double>(), std::sqrt(0.5), 1e-5);
  // The scene gave the single number 3, which stands for all three axes.
  EXPECT_EQ(counter["scale"], Json::array({3.0, 3.0, 3.0}));

  const Json& kitchen = counter["components"]["Kitchen"];
  EXPECT_EQ(kitchen["fruit"], "Orange");
  EXPECT_EQ(kitchen["target"], "Shop");
  EXPECT_EQ(kitchen["anchor"], "Shop/Counter#Transform");
  EXPECT_EQ(kitchen["probe"], "Shop#Probe");
  // The template is written in its "prefab:" form rather than by its path under the holder, and
  // the null keeps its place in the list.
  EXPECT_EQ(kitchen["targets"], Json::parse(R"(["Shop", "prefab:Fruit", null])"));
  EXPECT_EQ(kitchen["lines"][0]["fruit"], "Pomegrade");
  EXPECT_EQ(kitchen["mesh"], "Sphere");
  EXPECT_EQ(objects[0]["components"]["Probe"], Json::parse(R"({"count": 1, "label": "front"})"));
}

TEST_F(Dump, FieldValuesReadBackIntoTheSameValues) {
  ASSERT_TRUE(Load("Shop"));
  // Copied by value, because the dump it is taken from is a temporary.
  const Json first = DumpScene(world)["objects"][1]["components"]["Kitchen"];

  // A scene written from the dump: same paths, same template, the dumped values as fields.
  Json component = first;
  // The dump uses the component's type as the key, while a scene wants it as a member of the
  // entry.
  component["type"] = "Kitchen";
  // The Shop needs a Probe here because the dumped fields refer to "Shop#Probe", and both names
  // must give the same paths as before.
  Json scene = Json::parse(R"({"objects": [{"name": "Shop", "components": [{"type": "Probe"}],
                                            "children": [{"name": "Counter", "components": []}]}]})");
  scene["objects"][0]["children"][0]["components"].push_back(component);
  WriteScene("Again", scene.dump());
  std::string error;
  ASSERT_TRUE(Load("Again", &error)) << error;
  EXPECT_EQ(DumpScene(world)["objects"][1]["components"]["Kitchen"], first);
}

TEST_F(Dump, TwoIdenticalRunsDumpIdenticalText) {
  // Every run has a world of its own, so nothing carries over from the first to the second except
  // the files on disk.
  auto run = [this] {
    World fresh;
    AddTestMeshLoader(fresh);
    const SceneDocument document = SceneDocument::Load(root, "Shop");
    std::vector<std::string> errors;
    EXPECT_TRUE(SceneBuilder(fresh).Build(document, errors));
    // The Kitchen sits on the switched-off Counter, hence the true in the search; its second
    // target is the Fruit template, which is spawned here.
    Object& copy = fresh.Spawn(*fresh.Find("Shop")->GetComponentInChildren<Kitchen>(true)->targets[1]);
    copy.transform().SetPosition(Vec3(0.1f, 0.2f, 0.3f));
    for (int frame = 0; frame < 5; ++frame) fresh.Advance(1.0f / 60.0f);
    return DumpScene(fresh).dump(2);
  };
  const std::string first = run();
  EXPECT_EQ(first, run());
  EXPECT_THAT(first, ::testing::Not(::testing::HasSubstr("[Templates]")));
  // The spawned copy is listed under its plain path, at the top level.
  EXPECT_THAT(first, ::testing::HasSubstr("\"path\": \"Fruit\""));
}

}  // namespace
