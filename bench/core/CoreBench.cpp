// One frame of a busy scene, and spawning copies of a small template.
#include <benchmark/benchmark.h>

#include "engine/core/World.hpp"

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0.0f;
  // The angle grows by 90 for each second of world time, so a frame of 1/60 s adds 1.5.
  void onFrame() override { angle += 90.0f * world().time().deltaTime; }
  static void Describe(engine::TypeBuilder<Spinner>& t) {
    t.Name("Spinner");
    t.Field("angle", &Spinner::angle);
  }
};

class Slot : public engine::Component {
 public:
  engine::Handle<engine::Object> model;
  int kind = 0;
  static void Describe(engine::TypeBuilder<Slot>& t) {
    t.Field("model", &Slot::model);
    t.Field("kind", &Slot::kind);
  }
};

void FrameOf10000Objects(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 10000; ++i) world.CreateObject("Object " + std::to_string(i)).AddComponent<Spinner>();
  // One frame runs before timing starts, so work done only on the first frame of new objects stays
  // out of the result.
  world.Advance(1.0f / 60.0f);
  for (auto _ : state) world.Advance(1.0f / 60.0f);
  state.SetLabel("10,000 objects, one onFrame component each");
}
BENCHMARK(FrameOf10000Objects)->Unit(benchmark::kMicrosecond);

void SpawnAndDestroyTenObjectTemplate(benchmark::State& state) {
  engine::World world;
  auto& original = world.CreateObject("Template");
  for (int i = 0; i < 9; ++i) {
    auto& child = world.CreateObject("Child", &original);
    // Nine children and the root make the ten objects. A child's Slot points at the child itself,
    // so the template holds references into its own tree as well as plain values.
    child.AddComponent<Slot>().model = child;
  }
  original.AddComponent<Spinner>();
  for (auto _ : state) {
    // The reference is good only until RunFrame below releases the object.
    engine::Object& copy = world.Spawn(original, {1, 0, 0}, engine::IdentityRotation());
    world.Destroy(copy);
    world.RunFrame(0.0f);  // releases the copy's memory, as the end of a frame does
  }
  state.SetLabel("spawn + destroy + release of a 10-object copy");
}
BENCHMARK(SpawnAndDestroyTenObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
