// The once-a-second profile save: what it costs the main thread, and the whole durable write.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/platform/PreferenceStore.hpp"
#include "game/foundation/Profile.hpp"

namespace {

struct SaveFixture {
  SaveFixture() : folder(std::filesystem::temp_directory_path() / "juiceyard-bench-profile"), store(folder) {
    game::Profile::UseServices(&store, nullptr);
    game::Profile::ForgetInstance();
  }
  ~SaveFixture() {
    store.Flush();
    game::Profile::ReleaseServices(store);
    game::Profile::ForgetInstance();
  }
  std::filesystem::path folder;
  engine::PreferenceStore store;
};

void ProfileSaveOnMainThread(benchmark::State& state) {
  SaveFixture fixture;
  game::Profile& profile = game::Profile::instance();
  for (auto _ : state) {
    profile.dollars += 2;  // a real change each second, so the writer has work
    profile.Save();
  }
  state.SetLabel("document + hand-off to the writer thread");
}
BENCHMARK(ProfileSaveOnMainThread)->Unit(benchmark::kMicrosecond);

void ProfileSaveDurable(benchmark::State& state) {
  SaveFixture fixture;
  game::Profile& profile = game::Profile::instance();
  for (auto _ : state) {
    profile.dollars += 2;
    profile.Save();
    fixture.store.Flush();
  }
  state.SetLabel("document + fsync'd atomic replace of prefs.json");
}
BENCHMARK(ProfileSaveDurable)->Unit(benchmark::kMicrosecond);

}  // namespace
