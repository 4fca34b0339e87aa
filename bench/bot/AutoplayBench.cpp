// The bot playing Level 1 headless from a fresh profile, in-process: how many game seconds pass
// per wall second, the CPU time of a frame in the busiest game second (bot and game together),
// and the game time the bot needs for the level.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "GameServices.hpp"
#include "bot/AutoPlayer.hpp"
#include "game/foundation/Profile.hpp"

namespace {

namespace fs = std::filesystem;

constexpr float kFrameStep = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;
// A level the bot cannot finish still ends.
constexpr int kMostFrames = 60 * 60 * 30;

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct LevelRun {
  double gameSeconds = 0.0;
  double busiestFrameCpu = 0.0;
  // The bot's own share of a frame in that same busiest second.
  double busiestFrameBotCpu = 0.0;
  double levelSeconds = 0.0;
  // CPU of every frame together: the run without start-up and tear-down.
  double frameCpu = 0.0;
  bool finished = false;
};

LevelRun PlayLevelOne(const fs::path& data) {
  fs::remove_all(data);
  game::Profile::ForgetInstance();
  LevelRun run;
  {
    juiceyard::GameServices services(JY_ASSETS_DIR, data);
    services.scenes.SetFinishLoadsNextFrame(true);
    juiceyard::bot::AutoPlayer::Settings settings;
    settings.progressLines = false;
    settings.levelsToPlay = 1;
    juiceyard::bot::AutoPlayer bot(services.world, services.input, services.ui, settings, [](const std::string&) {});
    if (!services.scenes.Load("Intro")) return run;
    double secondCpu = 0.0;
    double secondBotCpu = 0.0;
    int frame = 0;
    for (; frame < kMostFrames && !services.world.quitRequested(); ++frame) {
      const double start = ThreadCpuSeconds();
      bot.BeforeFrame();
      const double botDone = ThreadCpuSeconds();
      services.world.Advance(kFrameStep);
      const double frameCpu = ThreadCpuSeconds() - start;
      secondCpu += frameCpu;
      run.frameCpu += frameCpu;
      secondBotCpu += botDone - start;
      if ((frame + 1) % kFramesPerSecond == 0) {
        if (secondCpu / kFramesPerSecond > run.busiestFrameCpu) {
          run.busiestFrameCpu = secondCpu / kFramesPerSecond;
          run.busiestFrameBotCpu = secondBotCpu / kFramesPerSecond;
        }
        secondCpu = secondBotCpu = 0.0;
      }
    }
    run.gameSeconds = frame * static_cast<double>(kFrameStep);
    run.finished = !bot.results().empty();
    if (run.finished) run.levelSeconds = bot.results().front().seconds;
  }
  game::Profile::ForgetInstance();
  return run;
}

void AutoplayLevelOne(benchmark::State& state) {
  juiceyard::RegisterAllTypes();
  const fs::path data = fs::temp_directory_path() / "juiceyard-bench-autoplay";
  LevelRun last;
  double gameSeconds = 0.0;
  double frameCpu = 0.0;
  for (auto _ : state) {
    last = PlayLevelOne(data);
    gameSeconds += last.gameSeconds;
    frameCpu += last.frameCpu;
  }
  fs::remove_all(data);
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["frames_game_s_per_cpu_s"] = frameCpu > 0.0 ? gameSeconds / frameCpu : 0.0;
  state.counters["busiest_second_cpu_ms_per_frame"] = last.busiestFrameCpu * 1000.0;
  state.counters["busiest_second_bot_ms_per_frame"] = last.busiestFrameBotCpu * 1000.0;
  state.counters["level_game_s"] = last.levelSeconds;
  state.SetLabel(last.finished ? "level 1 finished" : "level 1 NOT finished");
}
BENCHMARK(AutoplayLevelOne)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
