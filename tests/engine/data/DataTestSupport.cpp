/*
 * Gives each data test an assets folder of its own and a world that knows the test components and
 * meshes. Tests write scene and prefab text into the folder, then Load reads it from there and
 * builds it into the fixture's world, so files must be written before the Load that needs them.
 * The hook log is one list for the whole process, which is why SetUp empties it.
 */
#include "DataTestSupport.hpp"

#include <algorithm>
#include <fstream>
#include <unistd.h>

#include "engine/data/SceneBuilder.hpp"
#include "engine/data/SceneDocument.hpp"

namespace datatest {

std::vector<std::string>& HookLog() {
  static std::vector<std::string> log;
  return log;
}

bool Logged(std::string_view entry) {
  return std::find(HookLog().begin(), HookLog().end(), entry) != HookLog().end();
}

void RegisterTestTypes() {
  engine::TypeRegistry::Global().Register<Probe>();
  engine::TypeRegistry::Global().Register<Kitchen>();
  engine::TypeRegistry::Global().Register<Crate>();
}

void AddTestMeshLoader(engine::World& world) {
  world.assets().SetLoader<TestMesh>(
      "mesh", [](engine::AssetLibrary&, std::string_view name, std::string&) -> std::shared_ptr<TestMesh> {
        if (name != "Cube" && name != "Sphere") return nullptr;
        return std::make_shared<TestMesh>(TestMesh{std::string(name)});
      });
}

void SceneFixture::SetUp() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps test processes that run side by side out of each other's folders.
  std::string folder = std::string("jy-data-") + test->test_suite_name() + "-" + test->name() + "-" + std::to_string(::getpid());
  // Names of parameterized tests contain slashes, which would otherwise turn into nested folders.
  std::replace(folder.begin(), folder.end(), '/', '_');
  root = std::filesystem::temp_directory_path() / folder;
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::create_directories(root / "prefabs");
  RegisterTestTypes();
  AddTestMeshLoader(world);
  HookLog().clear();
}

void SceneFixture::TearDown() { std::filesystem::remove_all(root); }

void SceneFixture::WriteFile(const std::filesystem::path& relative, std::string_view text) const {
  // Truncating lets a test write the same name again, and the stream closes on return, so a
  // following Load sees the whole text.
  std::ofstream out(root / relative, std::ios::binary | std::ios::trunc);
  out << text;
}

void SceneFixture::WriteScene(const std::string& name, std::string_view text) const {
  WriteFile(std::filesystem::path("scenes") / (name + ".json"), text);
}

void SceneFixture::WritePrefab(const std::string& name, std::string_view text) const {
  WriteFile(std::filesystem::path("prefabs") / (name + ".json"), text);
}

void SceneFixture::WriteBuildList(const std::vector<std::string>& names) const {
  WriteFile("scenes/build.json", engine::Json{{"scenes", names}}.dump());
}

bool SceneFixture::Load(const std::string& name, std::string* error) {
  // Errors found while reading stay in the document, which goes to Build either way; the result of
  // Build is what counts.
  const engine::SceneDocument document = engine::SceneDocument::Load(root, name);
  std::vector<std::string> errors;
  const bool ok = engine::SceneBuilder(world).Build(document, errors);
  if (error) {
    // Cleared on success too, so a string used for several loads shows only the last one.
    error->clear();
    for (const std::string& line : errors) *error += line + "\n";
  }
  return ok;
}

engine::Object& SceneFixture::Get(std::string_view path) const {
  engine::Object* object = world.Find(path);
  // Throwing ends the test with the path in the message instead of following a null pointer.
  if (!object) throw std::runtime_error("no object " + std::string(path));
  return *object;
}

}  // namespace datatest
