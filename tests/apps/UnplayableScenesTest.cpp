// Scenes whose every value reads but which could never play: the check refuses each one, naming
// the file, the object, the component and the field, and the build refuses it the same way.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameServices.hpp"
#include "TempFolder.hpp"
#include "engine/core/World.hpp"
#include "engine/data/SceneBuilder.hpp"
#include "engine/data/SceneDocument.hpp"

namespace {

using ::testing::HasSubstr;

// One row of the table. The test writes scene to scenes/Bad.json and each prefabs pair, a file
// stem and its JSON text, to prefabs/<stem>.json.
struct Unplayable {
  const char* title;
  // A std::string, where the other texts are plain literals, because the order lines row is joined
  // at run time.
  std::string scene;
  std::vector<std::pair<const char*, const char*>> prefabs;
  // Looked for in all the errors joined together, so a row may leave out the file name; the rows
  // that begin with a path pin the file as well.
  const char* expected;  // a substring of the errors
};

// Gives count copies of one order entry without the enclosing brackets, which the caller's JSON
// supplies. A count of 2 gives two objects with one ", " between them; 0 gives an empty string.
std::string OrderLines(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    // The separator goes before each entry but the first, so no trailing comma is left to make the
    // JSON unreadable.
    if (i > 0) lines += ", ";
    lines += R"({"type": "Apple", "amount": 1})";
  }
  return lines;
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Unplayable>& Cases() {
  // Numbers are picked so that the intended rule is what fails. 2147483647 still fits a signed
  // 32-bit int, and 1e30 and -3e38 still fit a float (largest about 3.4e38), so those rows meet
  // the field's own range, which the message quotes. 1e39 fits no float, and its message has no
  // range. List positions in messages count from 0: [1] in a center is its y.
  static const std::vector<Unplayable> cases = {
      {"a press whose bottle is its own prefab",
       R"({"objects": [{"prefab": "Press"}]})",
       {{"Press", R"({"name": "Press", "components": [{"type": "Press", "bottleTemplate": ""}]})"}},
       "prefabs/Press.json: object \"Press\", component Press, field \"bottleTemplate\": the bottle template \"Press\" "
       "holds a Press"},
      {"a press whose bottle template holds a press",
       R"({"objects": [{"name": "Press", "components": [{"type": "Press", "bottleTemplate": "prefab:Bottle"}]}]})",
       {{"Bottle", R"({"name": "Bottle", "children": [{"name": "Stand", "active": false, "components": [{"type": "Press"}]}]})"}},
       "scenes/Bad.json: object \"Press\", component Press, field \"bottleTemplate\": the bottle template "
       "\"[Templates]/Bottle\" holds a Press"},
      {"a press prefab whose bottle template is overridden with one holding a press",
       R"({"objects": [{"name": "Yard", "children": [
          {"prefab": "Press", "overrides": {"": {"Press": {"bottleTemplate": "prefab:Bottle"}}}}]}]})",
       {{"Press", R"({"name": "Press", "components": [{"type": "Press"}]})"},
        {"Bottle", R"({"name": "Bottle", "components": [{"type": "Press"}]})"}},
       "scenes/Bad.json: object \"Yard/Press\", component Press, field \"bottleTemplate\": the bottle template "
       "\"[Templates]/Bottle\" holds a Press"},
      {"a particle pool past its limit",
       R"({"objects": [{"name": "Leaves", "components": [{"type": "ParticleSystem", "maxParticles": 2147483647}]}]})",
       {},
       "object \"Leaves\", component ParticleSystem, field \"maxParticles\": 2147483647 is out of range (from 0 to 10000)"},
      {"a particle burst below nothing",
       R"({"objects": [{"name": "Leaves", "components": [{"type": "ParticleSystem", "burstCount": -1}]}]})",
       {},
       "object \"Leaves\", component ParticleSystem, field \"burstCount\": -1 is out of range (from 0 to 10000)"},
      {"an emission rate past its limit",
       R"({"objects": [{"name": "Leaves", "components": [{"type": "ParticleSystem", "emissionRate": 1e30}]}]})",
       {},
       "object \"Leaves\", component ParticleSystem, field \"emissionRate\": 1e+30 is out of range (from 0 to 100000)"},
      {"more order lines than any board shows",
       R"({"objects": [{"name": "Game", "components": [{"type": "Level", "bottleCosts": [)" + OrderLines(101) + "]}]}]}",
       {},
       "object \"Game\", component Level, field \"bottleCosts\": a list of 101 entries is too long (at most 100)"},
      {"a fruit kind by a number that names none",
       R"({"objects": [{"name": "Press", "components": [{"type": "Press", "fields": {"type": 7}}]}]})",
       {},
       "object \"Press\", component Press, field \"type\": 7 names no value; expected one of Empty, Orange, Pomegrade, Apple"},
      {"an order line's kind by a number that names none",
       R"({"objects": [{"name": "Game", "components": [{"type": "Level", "bottleCosts": [{"type": -1, "amount": 1}]}]}]})",
       {},
       "component Level, field \"bottleCosts\": [0]: type: -1 names no value"},
      {"an avatar turned by a number past a float",
       R"({"objects": [{"name": "Player", "rotation": {"x": 0, "y": 1e39, "z": 0, "w": 1}}]})",
       {},
       "scenes/Bad.json: object \"Player\", field \"rotation\": y: 1e+39 is out of range"},
      {"a box collider wider than any yard",
       R"({"objects": [{"name": "Wall", "components": [{"type": "BoxCollider", "size": [1e30, 1, 1]}]}]})",
       {},
       "object \"Wall\", component BoxCollider, field \"size\": [0]: 1e+30 is out of range (from 0 to 10000)"},
      {"a sphere collider of negative radius",
       R"({"objects": [{"name": "Ball", "components": [{"type": "SphereCollider", "radius": -2}]}]})",
       {},
       "object \"Ball\", component SphereCollider, field \"radius\": -2 is out of range (from 0 to 10000)"},
      {"a collider far off its object",
       R"({"objects": [{"name": "Post", "components": [{"type": "CapsuleCollider", "center": [0, -3e38, 0]}]}]})",
       {},
       "object \"Post\", component CapsuleCollider, field \"center\": [1]: -3e+38 is out of range (from -10000 to 10000)"},
  };
  return cases;
}

// GoogleTest makes a new fixture object for each test, so the tests share neither folder nor
// world. The rows of the table, however, all run in one test and share both.
class UnplayableScenes : public ::testing::Test {
 protected:
  void SetUp() override { juiceyard::RegisterAllTypes(); }

  // An ofstream does not create folders, hence the first step. The stream is a temporary that
  // closes at the end of its statement, so the text is on disk before a later Load, and an
  // existing file is replaced whole.
  void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  // Declared before world, so it is destroyed after it.
  testsupport::TempFolder folder{"unplayable-scenes"};
  engine::World world;
};

// Each row is written to disk, loaded once, then given to Check and to Build, which must refuse it
// with the same errors. A failed expectation does not stop the loop, so one run reports every bad
// row.
TEST_F(UnplayableScenes, TheCheckAndTheBuildRefuseEachNamingWhereAndWhy) {
  for (const Unplayable& bad : Cases()) {
    SCOPED_TRACE(bad.title);
    // Rows reuse the prefab names Press and Bottle with different contents. The second row lists
    // only Bottle, so without this the first row's Press.json would still be there. On the first
    // row there is no such folder yet, which remove_all accepts.
    std::filesystem::remove_all(folder.path / "prefabs");
    Write(folder.path / "scenes" / "Bad.json", bad.scene);
    for (const auto& [name, text] : bad.prefabs) Write(folder.path / "prefabs" / (std::string(name) + ".json"), text);
    const engine::SceneDocument document = engine::SceneDocument::Load(folder.path, "Bad");

    engine::SceneBuilder builder(world);
    std::vector<std::string> checkErrors;
    EXPECT_FALSE(builder.Check(document, checkErrors));
    // A list of its own, so that the comparison below sets two separate runs side by side.
    std::vector<std::string> buildErrors;
    EXPECT_FALSE(builder.Build(document, buildErrors));
    // A refused build must leave nothing behind. The world is shared by the rows, so an object
    // left by one would fail the later ones too.
    EXPECT_EQ(world.objectCount(), 0u);
    // Compares the number, text and order of the errors.
    EXPECT_EQ(checkErrors, buildErrors);
    // The newline after each error keeps the expected text from matching across the end of one and
    // the start of the next.
    std::string all;
    for (const std::string& line : checkErrors) all += line + "\n";
    EXPECT_THAT(all, HasSubstr(bad.expected));
  }
}

// The limits leave room for what a scene really holds: the largest values each limit allows build.
TEST_F(UnplayableScenes, ValuesAtTheLimitsStillBuild) {
  // The counterpart of the table: 100 order lines pass where 101 are refused, and pool, burst,
  // emission rate, collider size and center sit exactly on the ends of their ranges. The
  // rotation's 3e38 is just inside a float, unlike the 1e39 above. The press's template holds a
  // Bottle and no Press, as the first three rows require.
  Write(folder.path / "scenes" / "Edge.json", R"({"objects": [
    {"name": "Game", "components": [{"type": "Level", "bottleCosts": [)" + OrderLines(100) + R"(]}]},
    {"name": "Leaves", "scale": 10000, "rotation": {"x": 3e38, "y": 0, "z": 0, "w": 1},
     "components": [{"type": "ParticleSystem", "maxParticles": 10000, "burstCount": 10000, "emissionRate": 100000}]},
    {"name": "Wall", "scale": [-10000, 1, 0], "components": [{"type": "BoxCollider", "size": [10000, 0, 1], "center": [-10000, 0, 10000]}]},
    {"name": "Press", "components": [{"type": "Press", "bottleTemplate": "Bottle", "fields": {"type": 3}}]},
    {"name": "Bottle", "active": false, "components": [{"type": "Bottle"}]}]})");
  const engine::SceneDocument document = engine::SceneDocument::Load(folder.path, "Edge");
  std::vector<std::string> errors;
  EXPECT_TRUE(engine::SceneBuilder(world).Check(document, errors));
  // Asserted apart from the result, so an error listed beside a true result also fails.
  EXPECT_THAT(errors, ::testing::IsEmpty());
}

}  // namespace
