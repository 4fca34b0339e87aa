// Prefabs: placed with per-instance overrides and additions, nested, and named as templates
// that World::Spawn copies.
#include <gmock/gmock.h>

#include "DataTestSupport.hpp"

using namespace engine;
using namespace datatest;
using ::testing::ElementsAre;

namespace {

// Writes a Bush prefab ahead of each test: a root with a Probe and a Kitchen, a Leaf below it and
// a Tip below that. The Kitchen refers to the root, the Leaf and the Tip, so every copy has
// references to rebind.
class Prefabs : public SceneFixture {
 protected:
  // The base SetUp goes first, since it creates the folder the prefab is written to.
  void SetUp() override {
    SceneFixture::SetUp();
    // Paths inside a prefab are relative to its root.
    WritePrefab("Bush", R"({"name": "Bush", "tag": "Plant", "position": [0, 0, 1], "components": [
        {"type": "Probe", "count": 5, "label": "bush"},
        {"type": "Kitchen", "target": "Leaf", "anchor": "#Transform", "targets": ["", "Leaf/Tip"]}],
      "children": [{"name": "Leaf", "position": [0, 1, 0], "components": [{"type": "Probe", "count": 1}],
                    "children": [{"name": "Tip"}]}]})");
  }
};

// Places the same prefab twice, once changed and once plain, so a change that leaked from one copy
// into the other would show.
TEST_F(Prefabs, InstancesOverrideValuesAndAddComponentsAndChildren) {
  // Override keys are paths from the instance's root, with "" for the root itself. Inside an
  // entry, "active" and "position" set the object, while a component's name opens a group of field
  // values.
  WriteScene("Yard", R"({"objects": [
    {"name": "Sign"},
    {"prefab": "Bush", "name": "Bush 2", "position": [5, 0, 0],
     "components": [{"type": "Kitchen", "title": "added"}],
     "children": [{"name": "Nest"}],
     "overrides": {"Leaf": {"active": false, "position": [0, 3, 0], "Probe": {"count": 9}},
                   "": {"Probe": {"label": "big"}, "Kitchen": {"target": "Sign"}}}},
    {"prefab": "Bush"}]})");
  ASSERT_TRUE(Load("Yard"));

  Object& bush2 = Get("Bush 2");
  // The instance gives no tag and so keeps the prefab's, but its own position replaces the
  // prefab's (0, 0, 1).
  EXPECT_EQ(bush2.tag(), "Plant");
  EXPECT_EQ(bush2.transform().localPosition(), Vec3(5.0f, 0.0f, 0.0f));
  // The override of this Probe names only the label, so the count keeps the prefab's 5: overrides
  // work field by field.
  EXPECT_EQ(bush2.GetComponent<Probe>()->count, 5);
  EXPECT_EQ(bush2.GetComponent<Probe>()->label, "big");
  Object& leaf2 = Get("Bush 2/Leaf");
  EXPECT_FALSE(leaf2.activeSelf());
  EXPECT_EQ(leaf2.transform().localPosition(), Vec3(0.0f, 3.0f, 0.0f));
  EXPECT_EQ(leaf2.GetComponent<Probe>()->count, 9);
  // Added after the prefab's own.
  ASSERT_EQ(bush2.components().size(), 3u);
  // The prefab's Probe and Kitchen take places 0 and 1, so the added Kitchen is at 2. The cast is
  // unchecked and relies on that order.
  EXPECT_EQ(static_cast<Kitchen*>(bush2.components()[2].get())->title, "added");
  ASSERT_EQ(bush2.children().size(), 2u);
  EXPECT_EQ(bush2.children()[1]->name(), "Nest");
  // An override's reference is a scene path; the prefab's own stay relative to each copy.
  const Kitchen* kitchen2 = bush2.GetComponent<Kitchen>();
  EXPECT_EQ(kitchen2->target.get(), &Get("Sign"));
  // "#Transform" with no path before it means the root of the copy, just as "" does in the targets
  // list.
  EXPECT_EQ(kitchen2->anchor.get(), &bush2.transform());
  EXPECT_THAT(kitchen2->targets, ElementsAre(&bush2, &Get("Bush 2/Leaf/Tip")));

  // The second instance gives no name, so it is found under the prefab's own.
  Object& bush = Get("Bush");
  EXPECT_EQ(bush.transform().localPosition(), Vec3(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(bush.GetComponent<Probe>()->label, "bush");
  EXPECT_TRUE(Get("Bush/Leaf").activeSelf());
  EXPECT_EQ(Get("Bush/Leaf").GetComponent<Probe>()->count, 1);
  EXPECT_EQ(bush.GetComponent<Kitchen>()->target.get(), &Get("Bush/Leaf"));
}

// Follows values through three files. The amount starts at 10 in Backpack, becomes 20 in Player
// and 30 in Level. Box 1 goes from 1 to 11 in Player, and Level says nothing about it; Box 2 goes
// from 2 straight to 22 in Level.
TEST_F(Prefabs, NestedPrefabsTakeOverridesFromEveryLevelOutermostLast) {
  WritePrefab("Backpack", R"({"name": "Backpack", "children": [
      {"name": "Box 1", "components": [{"type": "Probe", "count": 1}]},
      {"name": "Box 2", "components": [{"type": "Probe", "count": 2}]}],
    "components": [{"type": "Kitchen", "probe": "Box 2#Probe", "amount": 10}]})");
  WritePrefab("Player", R"({"name": "Player", "children": [
      {"prefab": "Backpack", "position": [0, 1, -1], "overrides": {"Box 1": {"Probe": {"count": 11}}, "": {"Kitchen": {"amount": 20}}}},
      {"name": "Body", "components": [{"type": "Kitchen", "target": "Backpack/Box 1"}]}]})");
  WriteScene("Level", R"({"objects": [
    {"prefab": "Player", "position": [2, 0, 0], "overrides": {"Backpack": {"Kitchen": {"amount": 30}}, "Backpack/Box 2": {"Probe": {"count": 22}}}}]})");
  ASSERT_TRUE(Load("Level"));

  EXPECT_EQ(Get("Player/Backpack/Box 1").GetComponent<Probe>()->count, 11);
  EXPECT_EQ(Get("Player/Backpack/Box 2").GetComponent<Probe>()->count, 22);
  const Kitchen* backpack = Get("Player/Backpack").GetComponent<Kitchen>();
  EXPECT_EQ(backpack->amount, 30);
  EXPECT_EQ(backpack->probe.get(), Get("Player/Backpack/Box 2").GetComponent<Probe>());
  // Body's reference is a path from the root of Player, and it reaches an object that Player
  // itself gets from another prefab.
  EXPECT_EQ(Get("Player/Body").GetComponent<Kitchen>()->target.get(), &Get("Player/Backpack/Box 1"));
  // The player's (2, 0, 0) plus the backpack's offset (0, 1, -1).
  EXPECT_EQ(Get("Player/Backpack").transform().position(), Vec3(2.0f, 1.0f, -1.0f));
}

// One prefab with per-kind variants: a variant is an instance of it whose overrides swap the
// prefab placed at a nested path, keeping that object's name, placement and order.
TEST_F(Prefabs, AnOverrideMaySwapThePrefabOfANestedInstance) {
  WritePrefab("Round", R"({"name": "Round", "components": [{"type": "Probe", "label": "round"}]})");
  WritePrefab("Spiky", R"({"name": "Spiky", "children": [{"name": "Spike"}], "components": [{"type": "Probe", "label": "spiky"}]})");
  // The Model instance sits three levels down and has a sibling branch, After, so both a deep path
  // and the order of children are put to the test.
  WritePrefab("Shrub", R"({"name": "Shrub", "children": [
      {"name": "Fruits", "children": [{"name": "Slot", "position": [0, 2, 0], "children": [{"prefab": "Round", "name": "Model"}]}]},
      {"name": "After"}]})");
  // The root of this prefab is itself an instance of Shrub, so the override path starts at that
  // shared root.
  WritePrefab("SpikyShrub", R"({"prefab": "Shrub", "name": "SpikyShrub", "overrides": {"Fruits/Slot/Model": {"prefab": "Spiky"}}})");
  WriteScene("Yard", R"({"objects": [
    {"prefab": "Shrub", "name": "Plain"},
    {"prefab": "SpikyShrub", "name": "Variant"},
    {"prefab": "SpikyShrub", "name": "Outer wins", "overrides": {"Fruits/Slot/Model": {"prefab": "Round"}}}]})");
  ASSERT_TRUE(Load("Yard"));

  EXPECT_EQ(Get("Plain/Fruits/Slot/Model").GetComponent<Probe>()->label, "round");
  Object& swapped = Get("Variant/Fruits/Slot/Model");
  EXPECT_EQ(swapped.GetComponent<Probe>()->label, "spiky");
  // The Spike child shows that the contents of Spiky were really built, not just that a label was
  // changed.
  EXPECT_EQ(swapped.children().size(), 1u);
  // The height of 2 comes from Slot, the parent, which the swap leaves alone.
  EXPECT_EQ(swapped.transform().position(), Vec3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(Get("Variant").children()[1]->name(), "After");
  // Model goes from Round to Spiky in SpikyShrub and back to Round in the scene: the outermost
  // override wins.
  EXPECT_EQ(Get("Outer wins/Fruits/Slot/Model").GetComponent<Probe>()->label, "round");
}

// The Spawner names the template in four places, and all four must lead into one and the same
// built object rather than a copy for each mention.
TEST_F(Prefabs, APrefabNamedAsTemplateIsBuiltOncePerSceneAndSpawnsWorkingCopies) {
  WritePrefab("Fruit", R"({"name": "Fruit", "components": [{"type": "Probe", "count": 4}, {"type": "Kitchen", "target": "Peel"}],
    "children": [{"name": "Peel"}]})");
  WriteScene("Orchard", R"({"objects": [
    {"name": "Spawner", "components": [{"type": "Kitchen", "target": "prefab:Fruit", "targets": ["prefab:Fruit", "prefab:Fruit/Peel"],
                                         "probe": "prefab:Fruit#Probe"}]}]})");
  WriteScene("Empty", R"({"objects": []})");
  ASSERT_TRUE(Load("Orchard"));

  const Kitchen* spawner = Get("Spawner").GetComponent<Kitchen>();
  Object* fruit = spawner->target.get();
  ASSERT_NE(fruit, nullptr);
  EXPECT_EQ(fruit->Path(), "[Templates]/Fruit");
  // The template's parent is switched off, which is what makes it inactive in the hierarchy and
  // keeps its hooks from running.
  EXPECT_FALSE(fruit->activeInHierarchy());
  EXPECT_EQ(spawner->targets[0].get(), fruit);
  EXPECT_EQ(spawner->targets[1].get(), fruit->Find("Peel"));
  EXPECT_EQ(spawner->probe.get(), fruit->GetComponent<Probe>());
  ASSERT_NE(world.Find("[Templates]"), nullptr);
  EXPECT_FALSE(world.Find("[Templates]")->activeSelf());
  // The template itself never runs.
  world.Advance(0.02f);
  // The template carries a Probe, so a hook that ran in this frame would have left an entry.
  EXPECT_TRUE(HookLog().empty());

  // Spawn puts the copy at the top level, outside the switched-off holder, so it is active at
  // once.
  Object& copy = world.Spawn(*fruit, Vec3(1.0f, 2.0f, 3.0f), IdentityRotation());
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_EQ(copy.GetComponent<Probe>()->count, 4);
  // The copy's reference leads to its own Peel, not to the template's.
  EXPECT_EQ(copy.GetComponent<Kitchen>()->target.get(), copy.Find("Peel"));
  // No frame has passed since Spawn, so onCreate is the only hook so far; the exact match also
  // rules out an entry for the template.
  EXPECT_THAT(HookLog(), ElementsAre("onCreate Fruit"));

  // Gone with its scene.
  const Handle<Object> kept(fruit);
  // Loading the empty scene destroys the template. The raw pointer fruit dangles from here on,
  // while the handle can still be asked whether its object lives.
  ASSERT_TRUE(Load("Empty"));
  EXPECT_FALSE(kept);
  EXPECT_EQ(world.Find("[Templates]"), nullptr);
}

// The reference inside the template must come back to that same template; building a further one
// for each mention would not end.
TEST_F(Prefabs, APrefabMayNameItsOwnTemplate) {
  WritePrefab("Seed", R"({"name": "Seed", "components": [{"type": "Kitchen", "target": "prefab:Seed"}]})");
  WriteScene("Field", R"({"objects": [{"prefab": "Seed", "name": "Planted"}]})");
  ASSERT_TRUE(Load("Field"));
  Object* seedTemplate = Get("Planted").GetComponent<Kitchen>()->target.get();
  ASSERT_NE(seedTemplate, nullptr);
  EXPECT_EQ(seedTemplate->Path(), "[Templates]/Seed");
  EXPECT_EQ(seedTemplate->GetComponent<Kitchen>()->target.get(), seedTemplate);
}

}  // namespace
