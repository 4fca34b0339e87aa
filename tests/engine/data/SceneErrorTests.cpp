// A bad scene file is not loaded: the error names the file, the object path and the field; the
// current scene stays as it was and nothing of the bad scene ran.
#include <gmock/gmock.h>

#include "DataTestSupport.hpp"

using namespace engine;
using namespace datatest;
using ::testing::HasSubstr;

namespace {

// One row of the table: a faulty scene, the prefab files it needs and the messages it must cause.
// The plain pointers are fine because they point at string literals, which last as long as the
// program.
struct BadScene {
  // Shown through SCOPED_TRACE, so a failed check tells which row it belongs to.
  const char* title;
  // Written to scenes/Bad.json, the file name that many of the expected messages begin with.
  const char* scene;
  // Pairs of prefab name and file text. It stays empty where the scene needs no prefab, or where
  // the prefab being absent is the mistake.
  std::vector<std::pair<const char*, const char*>> prefabs;
  // All entries must occur in the text. Two of them check a place together with its cause, such as
  // "Ghost" cannot be used and prefabs/Ghost.json not found.
  std::vector<std::string> expected;  // each a substring of the error text
};

// Every bad scene also holds a "Witness" whose onCreate must never run.
const std::vector<BadScene>& BadScenes() {
  // Built at the first call and then shared. The number rows lie outside their range:
  // 18446744073709551615 is 2^64 - 1, which no signed 64-bit integer holds; -2147483649 is one
  // below the smallest 32-bit integer; and 1e39 is above the largest float, about 3.4e38. They
  // must be reported with the number as written, since wrapping or rounding would quietly load
  // another value: 18446744073709551614 cut down to a signed integer would turn into -2.
  static const std::vector<BadScene> cases = {
      {"unknown component type",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "components": [{"type": "Nope"}]}]})",
       {},
       {"scenes/Bad.json: object \"A\": unknown component type \"Nope\""}},
      {"unknown field",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "cnt": 2}]}]}]})",
       {},
       {"scenes/Bad.json: object \"A/B\", component Probe: unknown field \"cnt\""}},
      {"wrong value kind",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "components": [{"type": "Probe", "count": "five"}]}]})",
       {},
       {"scenes/Bad.json: object \"A\", component Probe, field \"count\": expected a whole number, got a text"}},
      {"whole number beyond the 64-bit range",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "components": [{"type": "Probe", "count": 18446744073709551615}]}]})",
       {},
       {"scenes/Bad.json: object \"A\", component Probe, field \"count\": 18446744073709551615 is out of range"}},
      {"whole number beyond the field's range",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "components": [{"type": "Probe", "count": -2147483649}]}]})",
       {},
       {"scenes/Bad.json: object \"A\", component Probe, field \"count\": -2147483649 is out of range"}},
      {"enumeration number beyond its range",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "components": [{"type": "Kitchen", "fruit": 18446744073709551614}]}]})",
       {},
       {"object \"A\", component Kitchen, field \"fruit\": 18446744073709551614 is out of range"}},
      {"enumeration number that names no value",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "components": [{"type": "Kitchen", "fruit": 7}]}]})",
       {},
       {"object \"A\", component Kitchen, field \"fruit\": 7 names no value; expected one of Apple, Orange, Pomegrade"}},
      {"rotation part beyond the range of a float",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "rotation": {"x": 1e39, "y": 0, "z": 0, "w": 1}}]})",
       {},
       {"scenes/Bad.json: object \"A\", field \"rotation\": x: 1e+39 is out of range"}},
      {"rotation of no length",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "rotation": {"x": 0, "y": 0, "z": 0, "w": 0}}]})",
       {},
       {"scenes/Bad.json: object \"A\", field \"rotation\": a rotation {x, y, z, w} of length 0 turns nothing"}},
      {"one scale beyond the range of a float",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "scale": 1e39}]})",
       {},
       {"scenes/Bad.json: object \"A\", field \"scale\": 1e+39 is out of range (from -10000 to 10000)"}},
      {"scale past the largest an object may have",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "scale": [1, 100000, 1]}]})",
       {},
       {"scenes/Bad.json: object \"A\", field \"scale\": [1]: 100000 is out of range (from -10000 to 10000)"}},
      {"number beyond the range of a float",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "components": [{"type": "Kitchen", "speed": 1e300}]}]})",
       {},
       {"object \"A\", component Kitchen, field \"speed\": 1e+300 is out of range"}},
      {"position beyond the range of a float",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "position": [0, -1e39, 0]}]})",
       {},
       {"scenes/Bad.json: object \"A\", field \"position\": [1]: -1e+39 is out of range"}},
      {"wrong member kind",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "position": [1, 2]}]})",
       {},
       {"scenes/Bad.json: object \"A\", field \"position\": expected a list of 3 numbers"}},
      {"bad enumeration value",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "components": [{"type": "Kitchen", "fruit": "Banana"}]}]})",
       {},
       {"object \"A\", component Kitchen, field \"fruit\": unknown value \"Banana\"; expected one of Apple, Orange, Pomegrade"}},
      {"bad reference path",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]},
                      {"name": "Player", "children": [{"name": "Backpack", "components": [{"type": "Kitchen", "target": "Player/Nope"}]}]}]})",
       {},
       {"scenes/Bad.json: object \"Player/Backpack\", component Kitchen, field \"target\": no object at path \"Player/Nope\""}},
      {"reference to a missing component",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "components": [{"type": "Kitchen", "probe": "Witness#Kitchen"}]}]})",
       {},
       {"object \"A\", component Kitchen, field \"probe\": object \"Witness\" has no component Kitchen"}},
      {"bad reference in a list",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "components": [{"type": "Kitchen", "targets": ["A", 3]}]}]})",
       {},
       {"object \"A\", component Kitchen, field \"targets\": [1]: expected a reference path or null, got a whole number"}},
      {"unknown asset",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "components": [{"type": "Kitchen", "mesh": "Teapot"}]}]})",
       {},
       {"scenes/Bad.json: object \"A\", component Kitchen, field \"mesh\": unknown mesh \"Teapot\""}},
      {"missing prefab",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "Yard", "children": [{"prefab": "Ghost"}]}]})",
       {},
       {"scenes/Bad.json: object \"Yard/Ghost\": prefab \"Ghost\" cannot be used", "prefabs/Ghost.json: file not found"}},
      {"prefab cycle",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"prefab": "Outer"}]})",
       {{"Outer", R"({"name": "Outer", "children": [{"prefab": "Inner"}]})"},
        {"Inner", R"({"name": "Inner", "children": [{"name": "Deep", "children": [{"prefab": "Outer"}]}]})"}},
       {"prefabs/Inner.json: object \"Inner/Deep/Outer\": prefab cycle: Outer -> Inner -> Outer"}},
      {"error inside a prefab",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"prefab": "Crate", "name": "Crate 7"}]})",
       {{"Crate", R"({"name": "Crate", "children": [{"name": "Lid", "components": [{"type": "Kitchen", "target": "Hinge"}]}]})"}},
       {"prefabs/Crate.json: object \"Crate 7/Lid\", component Kitchen, field \"target\": no object at path \"Hinge\""}},
      {"override of a missing object",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"prefab": "Crate", "overrides": {"Lid": {"active": false}}}]})",
       {{"Crate", R"({"name": "Crate"})"}},
       {"scenes/Bad.json: object \"Crate\", field \"overrides\": no object at path \"Lid\" inside the prefab"}},
      {"override of a missing component",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"prefab": "Crate", "overrides": {"": {"Kitchen": {"amount": 1}}}}]})",
       {{"Crate", R"({"name": "Crate"})"}},
       {"scenes/Bad.json: object \"Crate\": has no component Kitchen to override"}},
      {"prefab swap where no instance is",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"prefab": "Crate", "overrides": {"Lid": {"prefab": "Crate"}}}]})",
       {{"Crate", R"({"name": "Crate", "children": [{"name": "Lid"}]})"}},
       {"scenes/Bad.json: object \"Crate\", field \"overrides\": no prefab instance at path \"Lid\" to swap"}},
      {"prefab swap to a missing prefab",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"prefab": "Crate", "overrides": {"Lid": {"prefab": "Ghost"}}}]})",
       {{"Crate", R"({"name": "Crate", "children": [{"prefab": "Board", "name": "Lid"}]})"}, {"Board", R"({"name": "Board"})"}},
       {"object \"Crate/Lid\": prefab \"Ghost\" cannot be used", "prefabs/Ghost.json: file not found"}},
      {"missing template",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "components": [{"type": "Kitchen", "target": "prefab:Nope"}]}]})",
       {},
       {"object \"A\", component Kitchen, field \"target\": no prefab \"Nope\"", "prefabs/Nope.json: file not found"}},
      {"malformed JSON",
       "{\n  \"objects\": [\n    {\"name\": }\n  ]\n}",
       {},
       {"scenes/Bad.json:3:14: malformed JSON: syntax error"}},
      {"malformed prefab",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"prefab": "Broken"}]})",
       {{"Broken", "{\"name\": \"Broken\",\n \"children\": [}"}},
       {"scenes/Bad.json: object \"Broken\": prefab \"Broken\" cannot be used", "prefabs/Broken.json:2:15: malformed JSON"}},
      {"object without a name",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "children": [{"active": true}]}]})",
       {},
       {"scenes/Bad.json: object \"A/children[0]\": an object needs a \"name\" text"}},
      {"unknown object member",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]}, {"name": "A", "positon": [0, 0, 0]}]})",
       {},
       {"scenes/Bad.json: object \"A\": unknown member \"positon\""}},
      {"every error of the file",
       R"({"objects": [{"name": "Witness", "components": [{"type": "Probe"}]},
                      {"name": "A", "components": [{"type": "Probe", "count": 1.5}, {"type": "Kitchen", "target": "Z"}]}]})",
       {},
       {"object \"A\", component Probe, field \"count\": expected a whole number, got a number",
        "object \"A\", component Kitchen, field \"target\": no object at path \"Z\""}},
  };
  return cases;
}

// Adds nothing but a suite name of its own, which also goes into the name of the temporary folder.
class SceneErrors : public SceneFixture {};

// Loads one good scene and then tries each bad one against the same world. The object of the good
// scene has to come through every attempt, so harm done by one row would also show in the rows
// after it.
TEST_F(SceneErrors, ABadSceneIsNotLoadedNamesWhereAndLeavesTheCurrentSceneRunning) {
  WriteScene("Good", R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe", "count": 3}]}]})");
  ASSERT_TRUE(Load("Good"));
  // Gives hooks that Keeper still has due a frame to run in, so they cannot turn up later in a log
  // that must stay empty.
  world.Advance(0.02f);
  // This reference is used after every failed load, so it holds only as long as those loads really
  // leave the object alone.
  Object& keeper = Get("Keeper");

  for (const BadScene& bad : BadScenes()) {
    SCOPED_TRACE(bad.title);
    WriteScene("Bad", bad.scene);
    // Prefab files of earlier rows stay in the folder. A row must therefore write each prefab it
    // relies on, and a row about an absent one needs a name that no row writes, such as Ghost or
    // Nope.
    for (const auto& [name, text] : bad.prefabs) WritePrefab(name, text);
    // Emptied before the load, so an entry found afterwards must come from this attempt.
    HookLog().clear();
    std::string error;
    // A plain expectation rather than an assertion, so one wrong row does not hide the results of
    // the others.
    EXPECT_FALSE(Load("Bad", &error));
    // Where the mistake lies inside a prefab, the message names the prefab's file but gives the
    // object's path in the scene: prefabs/Crate.json together with "Crate 7/Lid", although the
    // file itself calls its root Crate.
    for (const std::string& part : bad.expected) EXPECT_THAT(error, HasSubstr(part));

    // The text after the check is worked out only when the check fails, which means the log has an
    // entry; front() on an empty list would be undefined.
    EXPECT_TRUE(HookLog().empty()) << HookLog().front();
    // A further frame brings out objects that were created after all but whose hooks were put off
    // until the world runs.
    world.Advance(0.02f);
    EXPECT_TRUE(HookLog().empty());
    // This one has to be an assertion, because the next line reads the first root.
    ASSERT_EQ(world.roots().size(), 1u);
    // Compares addresses, since a Keeper built anew with the same name and count would not be the
    // scene that was running.
    EXPECT_EQ(world.roots()[0], &keeper);
    EXPECT_EQ(keeper.GetComponent<Probe>()->count, 3);
    // Counts objects at every depth, so it also catches leftovers hung below Keeper, which the
    // number of roots would not show.
    EXPECT_EQ(world.objectCount(), 1u);
  }
}

// Lines and columns count from 1, and the place named is that of the character that cannot follow,
// not where the unfinished part began.
TEST_F(SceneErrors, MalformedJsonPointsAtTheLineAndColumnOfTheMistake) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\"objects\": [}", "Bad.json:1:14:"},
      {"{\n\"objects\": [\n\n   {\"name\": \"A\",, }]}", "Bad.json:4:17:"},
      {"{\"objects\": []", "Bad.json:1:15:"},
      {"", "Bad.json:1:1:"},
  };
  for (const auto& [text, where] : cases) {
    SCOPED_TRACE(text);
    WriteScene("Bad", text);
    // Reads the document without a builder, since a syntax error is already known once the file
    // has been read.
    const SceneDocument document = SceneDocument::Load(root, "Bad");
    // Exactly one error is wanted: after a syntax error the rest of the text must not add further
    // messages. The assertion also guards the access to the first entry below.
    ASSERT_EQ(document.errors().size(), 1u);
    EXPECT_THAT(document.errors()[0], HasSubstr(where));
  }
}

// Text nested deep enough to overflow the stack of anything walking it level by level is refused
// where it is read, naming the file and where the nesting goes too deep.
TEST_F(SceneErrors, DeeplyNestedTextIsAnErrorNotACrash) {
  // Each round opens an object and its list of children, two levels of JSON, so 10000 rounds give
  // about 20000 levels where 128 are allowed. All closing pieces are alike, so the order in which
  // they are added does not matter.
  std::string opening, closing;
  for (int i = 0; i < 10000; ++i) {
    opening += R"({"name": "A", "children": [)";
    closing += "]}";
  }
  // The brackets match and the objects are well formed, so depth is the only thing wrong with this
  // text.
  const std::string deepChildren = R"({"objects": [)" + opening + R"({"name": "End"})" + closing + "]}";
  // Here the depth is in the value of a field, 100000 lists inside each other, while there is only
  // one object. A bound that counted objects alone would let this through.
  const std::string deepObject = R"({"name": "A", "components": [{"type": "Kitchen", "lines": )" +
                                 std::string(100000, '[') + std::string(100000, ']') + "}]}";
  const std::string deepValue = R"({"objects": [)" + deepObject + "]}";
  for (const std::string& text : {deepChildren, deepValue}) {
    WriteScene("Bad", text);
    std::string error;
    EXPECT_FALSE(Load("Bad", &error));
    EXPECT_THAT(error, HasSubstr("scenes/Bad.json:1:"));
    EXPECT_THAT(error, HasSubstr("nested deeper than 128 levels"));
    // No scene was loaded before in this test, so the world must still be empty.
    EXPECT_EQ(world.objectCount(), 0u);
  }
  WriteScene("Bad", R"({"objects": [{"name": "Yard", "children": [{"prefab": "Deep"}]}]})");
  // The scene itself is shallow now and the deep text is in the prefab it places, so the message
  // has to name the prefab's file and not the scene's.
  WritePrefab("Deep", deepObject);
  std::string error;
  EXPECT_FALSE(Load("Bad", &error));
  EXPECT_THAT(error, HasSubstr("prefabs/Deep.json:1:"));
  EXPECT_THAT(error, HasSubstr("nested deeper than 128 levels"));
}

// Each file may stay within the bound while prefabs placing prefabs nest objects without end; the
// document scan and the builder bound that nesting too.
TEST_F(SceneErrors, ObjectsNestedThroughPrefabsStopAtTheirBound) {
  // Twelve files of ten levels make 12 * 10 = 120 nested objects, above the bound of 100. A single
  // file stays small: ten objects with their lists are about 20 levels of JSON, far below 128, so
  // the bound on text depth cannot be what stops this.
  constexpr int kPrefabs = 12, kLevels = 10;
  for (int p = 0; p < kPrefabs; ++p) {
    // From the inside out: the next prefab (or the end) under L9, ..., under L0.
    engine::Json object =
        p + 1 < kPrefabs ? engine::Json{{"prefab", "P" + std::to_string(p + 1)}} : engine::Json{{"name", "End"}};
    // Wraps from L9 outward, so after the last round the object is L0, the root of the file.
    for (int level = kLevels - 1; level >= 0; --level) {
      // The object built so far is copied into the list of children before the assignment replaces
      // it, so each round adds one level around the old value.
      object = {{"name", "L" + std::to_string(level)}, {"children", engine::Json::array({object})}};
    }
    // P0 places P1 at its innermost level, P1 places P2 and so on, until P11 ends the chain with a
    // plain object.
    WritePrefab("P" + std::to_string(p), object.dump());
  }
  WriteScene("Bad", R"({"objects": [{"prefab": "P0"}]})");
  std::string error;
  EXPECT_FALSE(Load("Bad", &error));
  EXPECT_THAT(error, HasSubstr("objects nest deeper than 100 levels"));
  // Building must leave nothing behind, not even the upper levels that were still within the
  // bound.
  EXPECT_EQ(world.objectCount(), 0u);
  // The scan reads each prefab once, here first near the top; the builder still counts the copy
  // placed deep down the chain.
  WriteScene("Bad", R"({"objects": [{"prefab": "P6"}, {"prefab": "P0"}]})");
  error.clear();
  // P6 alone nests 6 * 10 = 60 levels, which is allowed. Below P0 the same prefab begins after 60
  // levels and would end at 120, so having accepted it once must not excuse the second place.
  EXPECT_FALSE(Load("Bad", &error));
  EXPECT_THAT(error, HasSubstr("objects nest deeper than 100 levels"));
  EXPECT_EQ(world.objectCount(), 0u);
  // A template copy ("prefab:P0") is bounded the same way.
  WriteScene("Bad", R"({"objects": [{"name": "A", "components": [{"type": "Kitchen", "target": "prefab:P0"}]}]})");
  error.clear();
  // The only object placed by the scene is A, at the top level; all the depth lies in the template
  // that its reference asks for.
  EXPECT_FALSE(Load("Bad", &error));
  EXPECT_THAT(error, HasSubstr("objects nest deeper than 100 levels"));
  EXPECT_EQ(world.objectCount(), 0u);
}

// A scene that is not there is reported in the same way as a faulty one, through a false result
// and a message with the path below the assets folder.
TEST_F(SceneErrors, AMissingSceneFileSaysSo) {
  std::string error;
  EXPECT_FALSE(Load("Nowhere", &error));
  EXPECT_THAT(error, HasSubstr("scenes/Nowhere.json: file not found"));
}

}  // namespace
