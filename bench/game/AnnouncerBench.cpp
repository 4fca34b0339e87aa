// What the announcer's watch over the order lines costs a frame, by the number of lines.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.hpp"
#include "game/foundation/Level.hpp"
#include "game/ui/UIAnnouncer.hpp"

namespace {

void AnnouncerFrame(benchmark::State& state) {
  engine::World world;
  game::Level& level = world.CreateObject("Game").AddComponent<game::Level>();
  for (int i = 0; i < state.range(0); ++i) {
    level.bottleCosts.push_back(std::make_shared<game::BottleCost>(game::BottleCost{game::EFruitType::Apple, 5}));
  }
  game::UIAnnouncer& announcer = world.CreateObject("Announcer").AddComponent<game::UIAnnouncer>();
  world.Advance(1.0f / 60.0f);
  for (auto _ : state) announcer.onLateFrame();
  state.SetLabel("one frame's watch");
}
BENCHMARK(AnnouncerFrame)->Arg(3)->Arg(100)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
