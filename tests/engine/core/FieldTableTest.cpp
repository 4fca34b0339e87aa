/*
 * Checks that the members of a component can be read from JSON, written back and invoked by name.
 * Describe registers each member under a string, TypeOf gives the resulting table, and the tests
 * go through that table before looking at the members themselves. Problems in the input go to the
 * read context, which gathers them for inspection.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"

namespace {

enum class Mood { Calm = 0, Angry = 3 };

}  // namespace

// A specialisation has to stand in a namespace that encloses the template's own, so the unnamed
// namespace is closed before it and opened again after.
template <>
struct engine::EnumNames<Mood> {
  static constexpr std::array<std::pair<Mood, std::string_view>, 2> entries{{{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}}};
};

namespace {

struct Line {
  Mood mood = Mood::Calm;
  int amount = 0;
  static void Describe(engine::RecordBuilder<Line>& r) {
    r.Field("mood", &Line::mood);
    r.Field("amount", &Line::amount);
  }
};

class Described : public engine::Component {
 public:
  Mood mood = Mood::Calm;
  engine::Color tint{1, 1, 1, 1};
  std::vector<std::shared_ptr<Line>> lines;
  int pressed = 0;
  void Press() { ++pressed; }
  static void Describe(engine::TypeBuilder<Described>& t) {
    t.Name("Described");
    t.Field("mood", &Described::mood);
    t.Field("tint", &Described::tint);
    t.Field("lines", &Described::lines);
    t.Operation("Press", &Described::Press);
  }
};

class CollectingContext : public engine::ReadContext {
 public:
  std::vector<std::string> errors;
  // Gathers messages instead of throwing, so a failed read returns normally and the test can count
  // what was reported.
  void Fail(std::string message) override { errors.push_back(std::move(message)); }
  // Dropped without effect, since no field described here holds a reference.
  void DeferReference(std::string, Binder) override {}
  engine::AssetLibrary& assets() override { return library; }
  engine::AssetLibrary library;
};

TEST(FieldTables, ReadWriteAndOperations) {
  engine::World world;
  auto& component = world.CreateObject("X").AddComponent<Described>();
  const engine::TypeInfo& type = engine::TypeOf<Described>();
  CollectingContext context;
  type.FindField("mood")->read(component, "Angry", context);
  type.FindField("tint")->read(component, "#FF8000", context);
  // An enum may also be given as its number: 3 is Angry, and it is written back below as the name.
  type.FindField("lines")->read(component, engine::Json::parse(R"([{"mood":3,"amount":2}])"), context);
  EXPECT_TRUE(context.errors.empty());
  EXPECT_EQ(component.mood, Mood::Angry);
  // The hex pair 80 is 128, so green becomes 128 / 255, about 0.502.
  EXPECT_NEAR(component.tint.g, 128.0f / 255.0f, 1e-6f);
  ASSERT_EQ(component.lines.size(), 1u);
  EXPECT_EQ(component.lines[0]->amount, 2);
  engine::WriteContext writer;
  EXPECT_EQ(type.FindField("mood")->write(component, writer), "Angry");
  EXPECT_EQ(type.FindField("lines")->write(component, writer).dump(), R"([{"mood":"Angry","amount":2}])");
  type.FindOperation("Press")->invoke(component);
  EXPECT_EQ(component.pressed, 1);
}

TEST(FieldTables, BadValuesAreReportedNotApplied) {
  engine::World world;
  auto& component = world.CreateObject("X").AddComponent<Described>();
  const engine::TypeInfo& type = engine::TypeOf<Described>();
  struct Case {
    const char* field;
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {"mood", R"("Sleepy")", "unknown value \"Sleepy\"; expected one of Calm, Angry"},
      {"tint", R"("#12")", "expected a colour"},
      {"tint", R"([1, 2])", "expected a list of 4 numbers"},
      {"lines", R"([{"mood":"Calm","size":1}])", "[0]: unknown field \"size\""},
      {"lines", R"(3)", "expected a list"},
  };
  for (const Case& c : cases) {
    // A new context for each case keeps the count at one message per bad value. The component is
    // shared by the cases.
    CollectingContext context;
    type.FindField(c.field)->read(component, engine::Json::parse(c.json), context);
    ASSERT_EQ(context.errors.size(), 1u) << c.json;
    // Only a part of the message has to match, so it may carry more text around it.
    EXPECT_NE(context.errors[0].find(c.expected), std::string::npos) << context.errors[0];
  }
  EXPECT_EQ(component.mood, Mood::Calm);
}

}  // namespace
