// What loading a level-sized scene costs: a 2,000-object file read, parsed and built into the
// world, replacing the previous copy (target: 20 ms per load).
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/core/FieldCodecs.hpp"
#include "engine/core/World.hpp"
#include "engine/data/SceneBuilder.hpp"
#include "engine/data/SceneDocument.hpp"

namespace {

enum class EBenchKind { Bush, Crate, Lamp };

}  // namespace

// A specialization must stand in a namespace that encloses engine, so the unnamed namespace closes
// before it and opens again after it.
template <>
struct engine::EnumNames<EBenchKind> {
  // The names must match the "kind" texts that MakeScene writes.
  static constexpr std::array<std::pair<EBenchKind, std::string_view>, 3> entries{{
      {EBenchKind::Bush, "Bush"}, {EBenchKind::Crate, "Crate"}, {EBenchKind::Lamp, "Lamp"}}};
};

namespace {

// A typical scene component: a few values and a reference to a sibling.
class Prop : public engine::Component {
 public:
  int amount = 0;
  float weight = 0.0f;
  std::string label;
  EBenchKind kind = EBenchKind::Bush;
  engine::Color tint{1.0f};
  engine::Handle<engine::Object> neighbour;

  // The field names are the keys MakeScene writes in a "Prop" component; rename both together.
  static void Describe(engine::TypeBuilder<Prop>& type) {
    type.Name("Prop");
    type.Field("amount", &Prop::amount);
    type.Field("weight", &Prop::weight);
    type.Field("label", &Prop::label);
    type.Field("kind", &Prop::kind);
    type.Field("tint", &Prop::tint);
    type.Field("neighbour", &Prop::neighbour);
  }
};

class Marker : public engine::Component {
 public:
  bool lit = false;
  static void Describe(engine::TypeBuilder<Marker>& type) {
    type.Name("Marker");
    type.Field("lit", &Marker::lit);
  }
};

// 40 groups of 49 props each (with one child apiece every seventh) plus the group roots:
// 2,000 objects in all.
std::string MakeScene() {
  const char* kinds[] = {"Bush", "Crate", "Lamp"};
  engine::Json objects = engine::Json::array();
  int count = 0;
  for (int group = 0; group < 40; ++group) {
    engine::Json children = engine::Json::array();
    const std::string groupName = "Group " + std::to_string(group);
    ++count;
    // The bound counts objects, not props. Group 0 starts at 1 for its root and stops at 50: 43
    // props (i from 0 to 42) and 6 lights.
    for (int i = 0; count < (group + 1) * 50; ++i) {
      const std::string name = "Prop " + std::to_string(i);
      // Prop names repeat in each group, so the neighbour is written as a path that starts with
      // the group's name. Prop 5 points at Prop 4; Prop 0 has no predecessor and points at itself.
      engine::Json prop = {{"name", name},
                           {"position", {i * 0.5, 0.0, group * 2.0}},
                           {"rotation", {0, (i * 37) % 360, 0}},
                           {"components",
                            {{{"type", "Prop"},
                              {"amount", i},
                              {"weight", i * 0.25},
                              {"label", "prop " + std::to_string(i)},
                              {"kind", kinds[i % 3]},
                              {"tint", "#3A7F20"},
                              {"neighbour", groupName + "/Prop " + std::to_string(i > 0 ? i - 1 : 0)}}}}};
      ++count;
      // The prop just counted may have filled the group, so the limit is tested again. At i = 42
      // the count is already 50 and no light is added, which keeps the total at 40 * 50 = 2,000.
      if (i % 7 == 0 && count < (group + 1) * 50) {
        prop["children"] = {{{"name", "Light"}, {"position", {0, 1, 0}}, {"components", {{{"type", "Marker"}, {"lit", true}}}}}};
        ++count;
      }
      children.push_back(std::move(prop));
    }
    objects.push_back({{"name", groupName}, {"position", {0, 0, group * 2.0}}, {"children", std::move(children)}});
  }
  return engine::Json{{"objects", std::move(objects)}}.dump(1);
}

// The process id keeps the folders of simultaneous runs apart, and leftovers under the same name
// are removed first. The caller deletes the folder when done.
std::filesystem::path WriteBenchAssets() {
  const auto root = std::filesystem::temp_directory_path() / ("jy-bench-data-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::create_directories(root / "prefabs");
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(root / "scenes" / "Big.json") << MakeScene();
  return root;
}

void BM_LoadScene2000(benchmark::State& state) {
  // The scene file names its components by type, so both types are registered before the first
  // build.
  engine::TypeRegistry::Global().Register<Prop>();
  engine::TypeRegistry::Global().Register<Marker>();
  const auto root = WriteBenchAssets();
  engine::World world;
  engine::SceneBuilder builder(world);
  std::vector<std::string> errors;
  for (auto _ : state) {
    const engine::SceneDocument document = engine::SceneDocument::Load(root, "Big");
    if (!builder.Build(document, errors)) state.SkipWithError(errors.front().c_str());
    state.PauseTiming();
    world.RunFrame(0.0f);  // frees the replaced scene's objects
    // The document is destroyed at the end of the loop body, with the clock running again, so
    // freeing it counts towards the load.
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(world.objectCount());
  // The size has to be read before the folder is removed.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(root / "scenes" / "Big.json"));
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

// The worker-thread half of a background load.
void BM_ParseScene2000(benchmark::State& state) {
  // Only Load runs in the timed loop: there is no world to build into.
  const auto root = WriteBenchAssets();
  for (auto _ : state) {
    engine::SceneDocument document = engine::SceneDocument::Load(root, "Big");
    benchmark::DoNotOptimize(document);
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_ParseScene2000)->Unit(benchmark::kMillisecond);

}  // namespace
