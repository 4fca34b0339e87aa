// Scene files become object trees with transforms, components with their field values, and
// references resolved by path.
#include <gmock/gmock.h>

#include "DataTestSupport.hpp"

using namespace engine;
using namespace datatest;
using ::testing::ElementsAre;

namespace {

// Adds nothing of its own: root, world and Load come from SceneFixture, and deriving gives these
// tests a suite name.
class SceneLoad : public SceneFixture {};

// Compares each axis within 1e-5, since turning and scaling in floats leaves rounding error. The
// checks are EXPECTs, so a miss is reported at the line in here and the calling test goes on.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(SceneLoad, BuildsTheObjectTreeWithTransformsActiveFlagsAndTags) {
  WriteScene("Yard", R"({"objects": [
    {"name": "Yard", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2, "children": [
      {"name": "Bush", "position": [1, 0, 0], "tag": "Plant", "active": false, "children": [
        {"name": "Leaf", "scale": [1, 2, 3]}]},
      {"name": "Rock", "rotation": {"x": 0, "y": 0, "z": 0, "w": 1}}]},
    {"name": "Truck"}]})");
  ASSERT_TRUE(Load("Yard"));

  ASSERT_EQ(world.roots().size(), 2u);
  EXPECT_EQ(world.roots()[0]->name(), "Yard");
  EXPECT_EQ(world.roots()[1]->name(), "Truck");
  Object& yard = Get("Yard");
  ASSERT_EQ(yard.children().size(), 2u);
  EXPECT_EQ(yard.children()[0]->name(), "Bush");
  EXPECT_EQ(yard.children()[1]->name(), "Rock");

  // A single number for "scale" fills all three axes; Leaf's array below gives one value per axis.
  ExpectNear(yard.transform().localScale(), Vec3(2.0f));
  // Yaw 90 turns +x into -z; the parent's scale doubles the offset.
  Object& bush = Get("Yard/Bush");
  // Bush's offset (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2), and added to Yard's (1, 2,
  // 3) gives (1, 2, 1).
  ExpectNear(bush.transform().position(), Vec3(1.0f, 2.0f, 1.0f));
  // Bush states no rotation, so it faces where Yard's yaw points it: the same turn that takes +x
  // to -z takes forward, +z, to +x.
  ExpectNear(bush.transform().forward(), Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(bush.tag(), "Plant");
  EXPECT_EQ(yard.tag(), "Untagged");
  EXPECT_FALSE(bush.activeSelf());
  Object& leaf = Get("Yard/Bush/Leaf");
  EXPECT_TRUE(leaf.activeSelf());
  // Leaf's own flag stays true because the file doesn't set it; the inactive parent, Bush, is what
  // switches it off in the hierarchy.
  EXPECT_FALSE(leaf.activeInHierarchy());
  ExpectNear(leaf.transform().localScale(), Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_TRUE(Get("Yard/Rock").activeInHierarchy());
}

// Parts as large as a float holds still give a rotation, not a quaternion of no length.
TEST_F(SceneLoad, ARotationWithHugePartsIsScaledToOneTurn) {
  // 3e38 is just under the largest float, about 3.4e38, so squaring it in float gives infinity.
  // Dividing by a length worked out that way would lose the rotation.
  WriteScene("Yard", R"({"objects": [{"name": "Vane", "rotation": {"x": 3e38, "y": 0, "z": 0, "w": 3e38}}]})");
  ASSERT_TRUE(Load("Yard"));
  const Quat rotation = Get("Vane").transform().localRotation();
  // Equal x and w scale to about 0.7071 each, the sine and cosine of 45 degrees, which is half of
  // the turn checked below.
  EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-5f);
  // A quarter turn about x takes +y to +z.
  ExpectNear(rotation * Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
}

TEST_F(SceneLoad, ReadsFieldsOfEveryValueKind) {
  WriteScene("Kinds", R"({"objects": [
    {"name": "Shop", "components": [
      {"type": "Kitchen", "flag": true, "amount": -7, "speed": 2.5, "title": "Juice bar",
       "offset": [1, -2, 0.5], "tint": "#FF8000", "fruit": "Pomegrade", "mesh": "Cube",
       "lines": [{"count": 3, "fruit": "Orange"}, {"count": 1}]}]}]})");
  ASSERT_TRUE(Load("Kinds"));

  const Kitchen* kitchen = Get("Shop").GetComponent<Kitchen>();
  ASSERT_NE(kitchen, nullptr);
  EXPECT_TRUE(kitchen->flag);
  EXPECT_EQ(kitchen->amount, -7);
  EXPECT_FLOAT_EQ(kitchen->speed, 2.5f);
  EXPECT_EQ(kitchen->title, "Juice bar");
  ExpectNear(kitchen->offset, Vec3(1.0f, -2.0f, 0.5f));
  EXPECT_FLOAT_EQ(kitchen->tint.r, 1.0f);
  // The hex pair 80 is 128, so green is 128/255, about 0.502 and not exactly one half. With no
  // alpha digits in the text, alpha comes out as 1.
  EXPECT_NEAR(kitchen->tint.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(kitchen->tint.b, 0.0f);
  EXPECT_FLOAT_EQ(kitchen->tint.a, 1.0f);
  EXPECT_EQ(kitchen->fruit, ETestFruit::Pomegrade);
  // Must hold before the next line reads the name through the mesh reference.
  ASSERT_TRUE(kitchen->mesh);
  EXPECT_EQ(kitchen->mesh->name, "Cube");
  ASSERT_EQ(kitchen->lines.size(), 2u);
  EXPECT_EQ(kitchen->lines[0].count, 3);
  EXPECT_EQ(kitchen->lines[0].fruit, ETestFruit::Orange);
  // The second entry leaves "fruit" out, so it reads as Apple; the Orange of the entry before it
  // must not carry over.
  EXPECT_EQ(kitchen->lines[1].fruit, ETestFruit::Apple);
}

TEST_F(SceneLoad, ResolvesReferencesByPathComponentAndTransform) {
  WriteScene("Refs", R"({"objects": [
    {"name": "Player", "children": [
      {"name": "Backpack", "children": [{"name": "Box 1"}, {"name": "Box 2", "components": [{"type": "Probe"}]}]}]},
    {"name": "Shop", "components": [
      {"type": "Kitchen", "target": "Player/Backpack", "anchor": "Player#Transform",
       "probe": "Player/Backpack/Box 2#Probe", "targets": ["Player/Backpack/Box 1", "Shop", "Player/Backpack/Box 2"],
       "lines": [{"box": "Player/Backpack/Box 2"}]}]},
    {"name": "Later", "components": [{"type": "Kitchen", "target": "Shop", "probe": "Player/Backpack/Box 2", "anchor": null}]}]})");
  ASSERT_TRUE(Load("Refs"));

  const Kitchen* kitchen = Get("Shop").GetComponent<Kitchen>();
  // Addresses are compared, not names, so a reference to a copy or to another object of the same
  // name would fail.
  EXPECT_EQ(kitchen->target.get(), &Get("Player/Backpack"));
  EXPECT_EQ(kitchen->anchor.get(), &Get("Player").transform());
  EXPECT_EQ(kitchen->probe.get(), Get("Player/Backpack/Box 2").GetComponent<Probe>());
  ASSERT_EQ(kitchen->targets.size(), 3u);
  EXPECT_EQ(kitchen->targets[0].get(), &Get("Player/Backpack/Box 1"));
  // Shop lists itself, so an object can be the target of a reference held by its own component.
  EXPECT_EQ(kitchen->targets[1].get(), &Get("Shop"));
  EXPECT_EQ(kitchen->targets[2].get(), &Get("Player/Backpack/Box 2"));
  EXPECT_EQ(kitchen->lines[0].box.get(), &Get("Player/Backpack/Box 2"));
  // A component reference without "#Type" takes the first component of the field's type.
  const Kitchen* later = Get("Later").GetComponent<Kitchen>();
  EXPECT_EQ(later->target.get(), &Get("Shop"));
  EXPECT_EQ(later->probe.get(), Get("Player/Backpack/Box 2").GetComponent<Probe>());
  // An explicit null is accepted and leaves the reference empty; it isn't an error like an unknown
  // path.
  EXPECT_FALSE(later->anchor);

  // Destroying Player takes Backpack and Box 2 with it. The kitchen pointer stays usable because
  // its component sits on Shop, and the references read as empty straight away, with no frame in
  // between.
  world.Destroy(Get("Player"));
  EXPECT_FALSE(kitchen->target);
  EXPECT_FALSE(kitchen->probe);
}

TEST_F(SceneLoad, EveryOnCreateOfALoadRunsInHierarchyOrderBeforeAnyOnBegin) {
  WriteScene("Order", R"({"objects": [
    {"name": "A", "components": [{"type": "Probe"}], "children": [
      {"name": "A1", "components": [{"type": "Probe"}]},
      {"name": "Off", "active": false, "components": [{"type": "Probe"}]}]},
    {"name": "B", "components": [{"type": "Probe"}]}]})");
  ASSERT_TRUE(Load("Order"));
  // A parent comes before its children and a whole subtree before the next root. A/Off is missing
  // because it is inactive.
  EXPECT_THAT(HookLog(), ElementsAre("onCreate A", "onCreate A/A1", "onCreate B"));

  // onBegin waits for a frame, so loading alone has logged only onCreate. The log isn't cleared
  // here, so the next check sees both rounds in order.
  world.Advance(0.02f);
  EXPECT_THAT(HookLog(), ElementsAre("onCreate A", "onCreate A/A1", "onCreate B", "onBegin A", "onBegin A/A1", "onBegin B"));

  // The inactive object's components wait for their first activation.
  HookLog().clear();
  // onCreate runs inside this call, without waiting for a frame.
  Get("A/Off").SetActive(true);
  EXPECT_THAT(HookLog(), ElementsAre("onCreate A/Off"));
}

TEST_F(SceneLoad, ANewSceneReplacesTheOldOneButKeptAliveObjectsSurvive) {
  WriteScene("First", R"({"objects": [{"name": "Game", "components": [{"type": "Probe"}]}, {"name": "Old", "components": [{"type": "Probe"}]}]})");
  WriteScene("Second", R"({"objects": [{"name": "New", "components": [{"type": "Probe"}]}]})");
  ASSERT_TRUE(Load("First"));
  Object& game = Get("Game");
  world.KeepAlive(game);
  // Lets the first scene's onBegin calls run now, so that after the clear the log holds only what
  // the switch of scenes causes.
  world.Advance(0.02f);
  HookLog().clear();

  ASSERT_TRUE(Load("Second"));
  EXPECT_EQ(world.Find("Old"), nullptr);
  // The same address shows that Game was carried over, not rebuilt. It has no onDestroyed entry in
  // the log below either.
  EXPECT_EQ(world.Find("Game"), &game);
  ASSERT_EQ(world.roots().size(), 2u);
  EXPECT_EQ(world.roots()[0], &game);
  EXPECT_EQ(world.roots()[1]->name(), "New");
  // The old scene ends before the new one starts.
  EXPECT_THAT(HookLog(), ElementsAre("onDestroyed Old", "onCreate New"));
}

TEST_F(SceneLoad, CheckBuildsEverythingButLeavesTheWorldAndRunsNoHook) {
  WriteScene("Live", R"({"objects": [{"name": "Live"}]})");
  // P refers to Q, which comes later in the file, so a reference may point forward.
  WriteScene("Probed", R"({"objects": [{"name": "P", "components": [{"type": "Probe"}, {"type": "Kitchen", "target": "Q"}]}, {"name": "Q"}]})");
  ASSERT_TRUE(Load("Live"));
  std::vector<std::string> errors;
  EXPECT_TRUE(SceneBuilder(world).Check(SceneDocument::Load(root, "Probed"), errors));
  EXPECT_TRUE(errors.empty());
  // A frame would bring out any hook still waiting on objects the check had left behind. Live has
  // no components, so any log entry could come only from the checked scene.
  world.Advance(0.02f);
  ASSERT_EQ(world.roots().size(), 1u);
  EXPECT_EQ(world.roots()[0]->name(), "Live");
  EXPECT_TRUE(HookLog().empty());
}

}  // namespace

namespace {

// "type" names the component in an entry, so a field called "type" is written under "fields";
// in overrides it needs no escape.
TEST_F(SceneLoad, AFieldNamedTypeIsSetThroughNestedFieldsAndOverrides) {
  WritePrefab("Shelf", R"({"name": "Shelf", "children": [
    {"name": "Crate", "components": [{"type": "Crate", "size": 2, "fields": {"type": "Orange"}}]}]})");
  // One bad entry fails the whole load, though the other two are good. The second version of the
  // file drops only that entry, which pins the failure on "fields" being a number.
  WriteScene("Crates", R"({"objects": [
    {"name": "Plain", "components": [{"type": "Crate", "fields": {"type": "Pomegrade", "size": 5}}]},
    {"prefab": "Shelf", "name": "Shelf", "overrides": {"Crate": {"Crate": {"type": "Apple"}}}},
    {"name": "Bad", "components": [{"type": "Crate", "fields": 3}]}]})");
  EXPECT_FALSE(Load("Crates")) << "\"fields\" must be an object";
  WriteScene("Crates", R"({"objects": [
    {"name": "Plain", "components": [{"type": "Crate", "fields": {"type": "Pomegrade", "size": 5}}]},
    {"prefab": "Shelf", "name": "Shelf", "overrides": {"Crate": {"Crate": {"type": "Apple"}}}}]})");
  ASSERT_TRUE(Load("Crates"));
  auto* plain = Get("Plain").GetComponent<Crate>();
  EXPECT_EQ(plain->type, ETestFruit::Pomegrade);
  // Ordinary fields may be written under "fields" too, next to the one that has to be there.
  EXPECT_EQ(plain->size, 5);
  auto* shelved = Get("Shelf/Crate").GetComponent<Crate>();
  // The override has two levels, one for the child object and one for its component, both called
  // Crate. It replaces the prefab's Orange; size isn't mentioned, so the prefab's 2 stays.
  EXPECT_EQ(shelved->type, ETestFruit::Apple);
  EXPECT_EQ(shelved->size, 2);
}

}  // namespace
