// A busy yard: ten presses working at once, 500 loose fruit lying about and 100 money bills in
// the air or on the ground. Reports the game step (every hook, timer and the physics world) per
// 1/60 s frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameServices.hpp"
#include "engine/core/Random.hpp"
#include "game/bottling/Bottle.hpp"
#include "game/bottling/PickupBox.hpp"
#include "game/bottling/Press.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/Profile.hpp"
#include "game/orchard/Fruit.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Sets up the level with its extra load and tears it down again. Members rely on the level being
// loaded, which the constructor does before it adds anything.
class StressYard {
 public:
  StressYard() : folder_(std::filesystem::temp_directory_path() / "juiceyard-bench-stress") {
    // Files left by an earlier run are removed and the old Profile instance is forgotten before
    // the services start, so neither carries over into this yard.
    std::filesystem::remove_all(folder_);
    juiceyard::RegisterAllTypes();
    game::Profile::ForgetInstance();
    services_ = std::make_unique<juiceyard::GameServices>(JY_ASSETS_DIR, folder_);
    std::string error;
    if (!services_->scenes.Load("Level 6", &error)) throw std::runtime_error(error);
    world().Advance(kFrame);
    AddPresses(10);
    AddLooseFruit(500);
    for (int bill = 0; bill < 100; ++bill) game::GameManager::singleton->SpawnMoney();
  }
  ~StressYard() {
    // The order matters: scene objects go while the services still exist, then the services, then
    // the Profile instance, and the folder last, when the services are gone.
    world().DestroySceneObjects();
    services_.reset();
    game::Profile::ForgetInstance();
    std::filesystem::remove_all(folder_);
  }

  // Takes the landed bottles away, as a player would, so every press keeps working.
  void EmptyPickupBoxes() {
    for (const auto& press : presses_) {
      game::PickupBox* box = press ? press->pickupBox.get() : nullptr;
      if (!box) continue;
      for (const auto& bottle : box->bottles) {
        if (!bottle) continue;
        if (bottle->destination) bottle->destination->SetActive(false);
        world().Destroy(bottle->object());
        ++bottlesTaken;
      }
      // Cleared after the loop, because clearing inside it would invalidate the iteration over the
      // same list.
      box->bottles.clear();
    }
  }

  engine::World& world() { return services_->world; }

  // Counts bottles over the yard's whole life. The benchmark divides it by timed game time: 30
  // bottles in 600 frames, or 10 s, give 3 per second.
  long bottlesTaken = 0;

 private:
  // Throws when the path is not found, so callers can copy from the result without a null check.
  const engine::Object& Existing(const std::string& path) {
    const engine::Object* found = world().Find(path);
    if (!found) throw std::runtime_error("the stress yard needs \"" + path + "\"");
    return *found;
  }

  void AddPresses(int count) {
    const engine::Object& station = Existing("Props/Stations/Station Apple");
    for (int i = 0; i < count; ++i) {
      // Copies stand 2.2 apart in one row, from x = -10 to x = 9.8 for ten of them.
      const engine::Vec3 at(-10.0f + 2.2f * static_cast<float>(i), 0.0f, -10.5f);
      engine::Object& copy = world().Spawn(station, at, engine::IdentityRotation());
      auto* press = copy.GetComponentInChildren<game::Press>();
      // The limit and the stock are set to the same figure, so a press starts full.
      press->maxAmount = 1000000;
      press->currentAmount = 1000000;
      presses_.emplace_back(press);
    }
  }

  void AddLooseFruit(int count) {
    const engine::Object& fruit = Existing("Props/Orchard/Bush 1/Visual/Fruits/Fruit 1");
    engine::Random& random = engine::Random::Shared();
    for (int i = 0; i < count; ++i) {
      const engine::Vec3 at(random.Range(-11.0f, 11.0f), random.Range(0.3f, 2.0f), random.Range(4.0f, 11.0f));
      engine::Object& copy = world().Spawn(fruit, at, engine::IdentityRotation());
      copy.GetComponent<game::Fruit>()->Drop();
    }
  }

  std::filesystem::path folder_;
  std::unique_ptr<juiceyard::GameServices> services_;
  // Handles rather than plain pointers, so EmptyPickupBoxes can test whether a press is still
  // there.
  std::vector<engine::Handle<game::Press>> presses_;
};

void StressYardGameStep(benchmark::State& state) {
  StressYard yard;
  // 120 frames are two seconds of game time, left untimed so the dropped fruit and bills can
  // settle.
  for (int settle = 0; settle < 120; ++settle) yard.world().Advance(kFrame);
  for (auto _ : state) {
    yard.world().Advance(kFrame);
    // The boxes are emptied after each frame with the clock stopped, so only Advance is measured.
    state.PauseTiming();
    yard.EmptyPickupBoxes();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(yard.world().objectCount());
  // Proof the presses kept working: bottles per game second over all ten.
  state.counters["bottles/s"] = static_cast<double>(yard.bottlesTaken) / (static_cast<double>(state.iterations()) * kFrame);
  state.SetLabel("10 presses, 500 loose fruit, 100 bills; one 1/60 s frame");
}
BENCHMARK(StressYardGameStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
