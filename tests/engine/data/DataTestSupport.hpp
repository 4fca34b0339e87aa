/*
 * Lets data tests turn JSON text into live objects and inspect the result. Each component lists
 * its loadable fields in a static Describe, and RegisterTestTypes must have registered the type
 * before a scene can name it. Probe also reports its lifecycle hooks to the shared HookLog, which
 * shows whether objects came to life and in what order. A test derives from SceneFixture, writes
 * files, calls Load and looks objects up with Get.
 */
#pragma once
// Tiny component types with field tables of every value kind, and a fixture that writes scene
// and prefab snippets to a temporary assets folder.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FieldCodecs.hpp"
#include "engine/core/World.hpp"
#include "engine/data/SceneBuilder.hpp"
#include "engine/data/SceneDocument.hpp"

namespace datatest {
enum class ETestFruit { Apple, Orange, Pomegrade };
}

// Ties the enumeration to the names used in scene text, dumps and error messages. It has to stand
// before the first use that needs it, here the field tables below. A new value needs a row and a
// larger array size.
template <>
struct engine::EnumNames<datatest::ETestFruit> {
  static constexpr std::array<std::pair<datatest::ETestFruit, std::string_view>, 3> entries{{
      {datatest::ETestFruit::Apple, "Apple"},
      {datatest::ETestFruit::Orange, "Orange"},
      {datatest::ETestFruit::Pomegrade, "Pomegrade"},
  }};
};

namespace datatest {

// "onCreate Yard/Bush", "onBegin Yard/Bush", ... in the order the hooks ran.
std::vector<std::string>& HookLog();
// Looks for the whole entry, hook name and path together; part of an entry does not match.
bool Logged(std::string_view entry);

// Holds just its name, which is enough to tell which mesh a reference was resolved to.
struct TestMesh {
  std::string name;
};

// A record rather than a component: it is an element of Kitchen::lines and puts a number, an
// enumeration and an object reference inside a list.
struct OrderLine {
  int count = 0;
  ETestFruit fruit = ETestFruit::Apple;
  engine::Handle<engine::Object> box;

  static void Describe(engine::RecordBuilder<OrderLine>& record) {
    record.Field("count", &OrderLine::count);
    record.Field("fruit", &OrderLine::fruit);
    record.Field("box", &OrderLine::box);
  }
};

class Probe : public engine::Component {
 public:
  // The path is taken when the hook runs, so the entry tells where the object hung at that moment.
  void onCreate() override { HookLog().push_back("onCreate " + object().Path()); }
  void onBegin() override { HookLog().push_back("onBegin " + object().Path()); }
  void onDestroyed() override { HookLog().push_back("onDestroyed " + object().Path()); }

  int count = 0;
  std::string label;

  // The texts given here are the keys scene files use; any other key in a Probe is reported as an
  // unknown field.
  static void Describe(engine::TypeBuilder<Probe>& type) {
    type.Name("Probe");
    type.Field("count", &Probe::count);
    type.Field("label", &Probe::label);
  }
};

class Kitchen : public engine::Component {
 public:
  bool flag = false;
  int amount = 0;
  float speed = 0.0f;
  std::string title;
  engine::Vec3 offset{0.0f};
  engine::Color tint{1.0f};
  ETestFruit fruit = ETestFruit::Apple;
  // Scene text writes handles as paths: "Shop" for an object, "Shop/Counter#Transform" for one of
  // its components, "prefab:Fruit" for a template.
  engine::Handle<engine::Object> target;
  engine::Handle<engine::Transform> anchor;
  engine::Handle<Probe> probe;
  std::vector<engine::Handle<engine::Object>> targets;
  std::vector<OrderLine> lines;
  // Written as a name and looked up through the loader that AddTestMeshLoader sets on the world.
  engine::AssetRef<TestMesh> mesh;

  static void Describe(engine::TypeBuilder<Kitchen>& type) {
    type.Name("Kitchen");
    type.Field("flag", &Kitchen::flag);
    type.Field("amount", &Kitchen::amount);
    type.Field("speed", &Kitchen::speed);
    type.Field("title", &Kitchen::title);
    type.Field("offset", &Kitchen::offset);
    type.Field("tint", &Kitchen::tint);
    type.Field("fruit", &Kitchen::fruit);
    type.Field("target", &Kitchen::target);
    type.Field("anchor", &Kitchen::anchor);
    type.Field("probe", &Kitchen::probe);
    type.Field("targets", &Kitchen::targets);
    type.Field("lines", &Kitchen::lines);
    type.Field("mesh", &Kitchen::mesh);
  }
};

// A component whose field is itself called "type", like a slot holding a kind of fruit.
class Crate : public engine::Component {
 public:
  // In scene text the key "type" also says which component an entry is, so both meanings meet in
  // one JSON object.
  ETestFruit type = ETestFruit::Apple;
  int size = 0;

  static void Describe(engine::TypeBuilder<Crate>& t) {
    t.Name("Crate");
    t.Field("type", &Crate::type);
    t.Field("size", &Crate::size);
  }
};

void RegisterTestTypes();
// Meshes named "Cube" and "Sphere" exist; every other name is unknown.
void AddTestMeshLoader(engine::World& world);

// A fixture that overrides SetUp has to call this one first, because the folders that the Write
// methods need are made there.
class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void WriteFile(const std::filesystem::path& relative, std::string_view text) const;
  void WriteScene(const std::string& name, std::string_view text) const;
  void WritePrefab(const std::string& name, std::string_view text) const;
  void WriteBuildList(const std::vector<std::string>& names) const;
  // Builds through SceneDocument + SceneBuilder; on failure `error` gets every message.
  bool Load(const std::string& name, std::string* error = nullptr);
  engine::Object& Get(std::string_view path) const;

  std::filesystem::path root;
  // All loads of a test go into this one world, so a later good scene takes the place of the
  // earlier one.
  engine::World world;
};

}  // namespace datatest
