// What a per-second Save() costs the main thread, and what the durable write behind it costs.
#include <filesystem>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/platform/PreferenceStore.hpp"

namespace {

// A player profile of about 400 bytes, as the game stores it: one JSON text value.
std::string ProfileValue(int revision) {
  std::string value =
      R"({"money":1250,"level":4,"backpackCapacity":24,"backpackLevel":3,"pressLevel":2,)"
      R"("truckLevel":2,"fruits":{"Apple":12,"Orange":7,"Pomegrade":3,"Lemon":0},)"
      R"("bottles":{"Apple":4,"Orange":2,"Pomegrade":1,"Lemon":0},"sound":true,"vibration":true,)"
      R"("tutorialDone":true,"lastLevelTime":183.25,"sessions":41,"totalEarned":58210,)"
      R"("unlocked":["Apple","Orange","Pomegrade"],"revision":)";
  value += std::to_string(revision) + "}";
  return value;
}

std::filesystem::path BenchFolder(const char* name) {
  const auto folder = std::filesystem::temp_directory_path() / (std::string("jy-bench-") + name + "-" +
                                                                std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  return folder;
}

void FillStore(engine::PreferenceStore& store) {
  store.SetString("Profile", ProfileValue(0));
  store.SetString("MusicVolume", "0.8");
  store.SetString("SoundVolume", "1");
  store.SetString("Language", "en");
}

// Caller's cost: SetString of a changed profile plus Save(); the writer coalesces behind it.
void BM_SaveOnCaller(benchmark::State& state) {
  const auto folder = BenchFolder("save");
  {
    engine::PreferenceStore store(folder);
    FillStore(store);
    int revision = 0;
    for (auto _ : state) {
      store.SetString("Profile", ProfileValue(++revision));
      store.Save();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::exists(store.FilePath())
                                                      ? std::filesystem::file_size(store.FilePath())
                                                      : 0);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveOnCaller);

// Full durable write: serialise, temp file, fsync, rename, fsync the folder.
void BM_SaveAndFlush(benchmark::State& state) {
  const auto folder = BenchFolder("flush");
  {
    engine::PreferenceStore store(folder);
    FillStore(store);
    int revision = 0;
    for (auto _ : state) {
      store.SetString("Profile", ProfileValue(++revision));
      store.Save();
      store.Flush();
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAndFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
