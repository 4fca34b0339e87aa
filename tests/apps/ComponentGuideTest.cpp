// The component guide: what --describe-components says of a type, and the checked-in copy
// in engine/data/COMPONENTS.md kept current.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "GameServices.hpp"
#include "engine/data/ComponentGuide.hpp"

namespace {

// Joins type and default into one text, so a single comparison checks both. A missing field gives
// a readable text that fails the comparison and names the field.
std::string FieldLine(const engine::ComponentDescription& description, const std::string& field) {
  for (const engine::FieldDescription& entry : description.fields) {
    if (entry.name == field) return entry.type + " = " + entry.defaultValue;
  }
  return "(no field " + field + ")";
}

TEST(ComponentGuide, NamesEachFieldsKindAndCodeDefault) {
  juiceyard::RegisterAllTypes();
  // Looked up by its registered name, so the types must be registered first.
  const engine::TypeInfo* controller = engine::TypeRegistry::Global().Find("PlayerController");
  ASSERT_NE(controller, nullptr);
  const engine::ComponentDescription avatar = engine::DescribeComponent(*controller);
  EXPECT_EQ(FieldLine(avatar, "movementSpeed"), "number = 4");
  EXPECT_EQ(FieldLine(avatar, "player"), "Player component = null");
  // An enum's type text carries its value names in parentheses, and its default is a quoted name,
  // not a number.
  EXPECT_EQ(FieldLine(avatar, "state"), "EPlayerState (Idle, Run, Hit, HoldRun, HoldIdle, Victory) = \"Idle\"");
  EXPECT_EQ(FieldLine(avatar, "bushesInReach"), "list of Bush component = []");

  const engine::ComponentDescription interaction = engine::DescribeComponent(*engine::TypeRegistry::Global().Find("PlayerInteraction"));
  EXPECT_NE(std::find(interaction.operations.begin(), interaction.operations.end(), "OnHit"), interaction.operations.end());
}

// Finds the record, then wraps its fields in a ComponentDescription so that the overload above
// does the field lookup.
std::string FieldLine(const std::vector<engine::RecordDescription>& records, const std::string& record,
                      const std::string& field) {
  for (const engine::RecordDescription& entry : records) {
    if (entry.name == record) return FieldLine(engine::ComponentDescription{entry.name, entry.fields, {}}, field);
  }
  return "(no record " + record + ")";
}

// A field that holds records names them; the guide lists each record's own fields too.
TEST(ComponentGuide, RecordsThatFieldsHoldAreListedWithTheirFields) {
  juiceyard::RegisterAllTypes();
  const std::vector<engine::RecordDescription> records = engine::DescribeRecords(engine::TypeRegistry::Global());
  EXPECT_EQ(FieldLine(records, "BottleCost", "type"), "EFruitType (Empty, Orange, Pomegrade, Apple) = \"Empty\"");
  EXPECT_EQ(FieldLine(records, "BottleCost", "amount"), "integer = 0");
  EXPECT_EQ(FieldLine(records, "AnimatorState", "when"), "text = \"\"");
  EXPECT_EQ(FieldLine(records, "AnimatorState", "clip"), "AnimationClip asset = null");

  const std::string guide = engine::ComponentGuideMarkdown(engine::TypeRegistry::Global());
  // The search below starts from this heading, so a section of the same name earlier in the guide
  // cannot satisfy it.
  const std::size_t recordsAt = guide.find("\n# Records\n");
  ASSERT_NE(recordsAt, std::string::npos);
  EXPECT_NE(guide.find("\n## BottleCost\n\n| field | type | default |\n|---|---|---|\n| type | EFruitType", recordsAt),
            std::string::npos);
}

TEST(ComponentGuide, TheCheckedInGuideIsWhatTheBuildDescribes) {
  // Runs the built game itself, so the comparison covers what the option really prints. The inner
  // quotes keep a path with spaces whole in the shell.
  FILE* pipe = popen("\"" JY_GAME_BINARY "\" --describe-components", "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  char buffer[4096];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) printed.append(buffer, got);
  // A run that fails stops the test here, before its partial output could be mistaken for a stale
  // guide.
  ASSERT_EQ(pclose(pipe), 0);
  std::ifstream file(JY_COMPONENTS_GUIDE);
  std::stringstream stored;
  stored << file.rdbuf();
  // Comparing inside EXPECT_TRUE keeps both whole documents out of the failure message, which
  // EXPECT_EQ would print.
  EXPECT_TRUE(printed == stored.str())
      << JY_COMPONENTS_GUIDE << " is stale: a component's fields changed. Rewrite it with\n"
      << "  cmake --build --preset release --target components-doc";
}

}  // namespace
