#include "GameApp.hpp"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <functional>
#endif

#include "AudioPrefetch.hpp"
#include "GameServices.hpp"
#include "Narrator.hpp"
#include "WindowHost.hpp"
#include "bot/AutoPlayer.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/data/ComponentGuide.hpp"
#include "engine/data/SceneCheck.hpp"
#include "engine/data/SceneDump.hpp"
#include "engine/data/SceneList.hpp"
#include "engine/input/InputRecorder.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/OverlayDump.hpp"
#include "game/foundation/BuildManager.hpp"
#include "game/foundation/Profile.hpp"
#include "game/foundation/SettingsManager.hpp"

namespace juiceyard {

namespace {

constexpr double kDefaultHeadlessSeconds = 10.0;

std::atomic<bool> stopRequested{false};

extern "C" void RequestStop(int) { stopRequested = true; }

std::filesystem::path AssetsRoot(const Options& options) {
  return options.assets ? *options.assets : DefaultAssetsFolder();
}

game::EPlatformType PlatformFromName(const std::string& name) {
  if (name == "ios") return game::EPlatformType::IOS;
  if (name == "macos") return game::EPlatformType::MacOS;
  return game::EPlatformType::Android;
}

bool WriteDump(GameServices& services, const std::filesystem::path& file) {
  engine::Json dump = engine::Json::object();
  dump["scene"] = services.scenes.activeSceneName();
  dump["frame"] = services.world.time().frameCount;
  dump["time"] = services.world.time().time;
  dump["profile"] = game::Profile::HasInstance() ? game::ProfileToJson(game::Profile::instance()) : engine::Json(nullptr);
  dump["objects"] = engine::DumpScene(services.world)["objects"];
  const engine::Vec2 screen = services.ui.screenSize() / services.ui.pixelRatio();
  dump["screen"] = {screen.x, screen.y};
  dump["pixelRatio"] = services.ui.pixelRatio();
  dump["overlay"] = engine::DumpOverlay(services.ui);
  const engine::Camera* camera = engine::Camera::Main(services.world);
  dump["worldLabels"] = engine::DumpWorldLabels(services.ui, [camera](engine::Vec3 point) {
    return camera ? camera->WorldToScreenPoint(point) : engine::Vec3(0.0f, 0.0f, -1.0f);
  });
  std::ofstream out(file, std::ios::trunc);
  out << dump.dump(2) << "\n";
  if (!out) {
    engine::LogWarning("cannot write the scene dump to '" + file.string() + "'");
    return false;
  }
  return true;
}

// Attaches --input-script and --record-input; false (with the message printed) when either
// cannot be used, before anything of the profile is touched.
bool AttachInput(const Options& options, GameServices& services) {
  std::string error;
  if (options.inputScript) {
    auto script = engine::InputScript::Load(options.inputScript->string(), error);
    if (!script) {
      engine::LogError(error);
      return false;
    }
    services.input.AttachScript(std::make_unique<engine::InputScript>(std::move(*script)));
  }
  if (options.recordInput) {
    auto recorder = engine::InputRecorder::Open(options.recordInput->string(), error);
    if (!recorder) {
      engine::LogError(error);
      return false;
    }
    services.input.AttachRecorder(std::move(recorder));
  }
  return true;
}

std::int64_t FrameBudget(const Options& options, bool headless) {
  if (options.frames) return *options.frames;
  // A window's frames take their real time, so there --seconds is read off the game clock.
  if (options.seconds && !headless) return -1;
  if (options.seconds) return static_cast<std::int64_t>(std::llround(*options.seconds / kFixedFrameStep));
  return headless ? static_cast<std::int64_t>(kDefaultHeadlessSeconds / kFixedFrameStep) : -1;
}

// --autoplay: the bot taps on a phone build and clicks elsewhere; progress lines only headless,
// where nobody watches.
std::unique_ptr<bot::AutoPlayer> MakeAutoPlayer(const Options& options, game::EPlatformType platform,
                                                GameServices& services, const Narrator& narrator, bool headless) {
  if (!options.autoplay) return nullptr;
  bot::AutoPlayer::Settings settings;
  settings.pointer = game::BuildManager::IsPhone(platform) ? bot::InputDriver::Pointer::Finger : bot::InputDriver::Pointer::Mouse;
  settings.progressLines = headless;
  settings.levelsToPlay = options.autoplayLevels;
  settings.followGuide = options.autoplayGuide;
  return std::make_unique<bot::AutoPlayer>(services.world, services.input, services.ui, settings,
                                           [&narrator](const std::string& line) { narrator.Say(line); });
}

// The end of an orderly run: the save that would otherwise wait for the next second; false
// when it did not reach the disk (the warning has said why).
bool SaveOnExit(GameServices& services) {
  if (game::Profile::HasInstance() && game::SettingsManager::IsSaving(services.world)) game::Profile::instance().Save();
  services.preferences.Flush();
  return services.preferences.IsSavedToDisk();
}

// Whether the profile in play differs from the one in the preference store.
bool ProfileChangedSinceSaved(GameServices& services) {
  if (!game::Profile::HasInstance()) return false;
  const std::optional<std::string> stored = services.preferences.GetString(game::Profile::GetPrefsKey());
  const std::optional<game::Profile> before = stored ? game::Profile::FromJson(*stored) : std::nullopt;
  return !before || before->GetJson() != game::Profile::instance().GetJson();
}

#ifdef __EMSCRIPTEN__
struct BrowserRun {
  std::function<bool()> frame;
  std::function<int()> finish;
};

void RunBrowserFrame(void* state) {
  BrowserRun& run = *static_cast<BrowserRun*>(state);
  if (run.frame()) return;
  emscripten_cancel_main_loop();
  const int status = run.finish();
  // The page learns that the run is over (and its profile saved) from this.
  EM_ASM({ if (Module.onRunEnded) Module.onRunEnded($0); }, status);
}

// Hands the frames to the browser's display callback and unwinds without running anything after.
[[noreturn]] void RunBrowserFrames(std::function<bool()> frame, std::function<int()> finish) {
  static BrowserRun run;
  run = {std::move(frame), std::move(finish)};
  emscripten_set_main_loop_arg(RunBrowserFrame, &run, 0, true);
  __builtin_unreachable();
}
#endif

}  // namespace

int RunCheckScenes(const Options& options) {
  engine::World scratch;
  scratch.assets().SetRoot(AssetsRoot(options));
  RegisterAssetLoaders(scratch.assets());
  std::string report;
  const bool ok = engine::CheckAllScenes(scratch, AssetsRoot(options), report);
  std::fputs(report.c_str(), ok ? stdout : stderr);
  if (!report.empty() && report.back() != '\n') std::fputc('\n', ok ? stdout : stderr);
  return ok ? 0 : 1;
}

int RunDescribeComponents() {
  std::fputs(engine::ComponentGuideMarkdown(engine::TypeRegistry::Global()).c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int RunGame(const Options& options) {
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  const auto launchTime = std::chrono::steady_clock::now();

  // Chosen once here: the game's controllers and camera read it from BuildManager, the bot from here.
  const game::EPlatformType platform = PlatformFromName(options.platform);
  game::BuildManager::targetPlatform = platform;
  const std::filesystem::path dataFolder = options.dataDir ? *options.dataDir : engine::DefaultDataFolder();

  AudioPrefetch audio = AudioPrefetch::Start(AssetsRoot(options));
  std::unique_ptr<WindowHost> window;
  if (!options.headless) {
    std::string why;
    window = WindowHost::Create(options, why);
    if (!window) std::printf("juiceyard: no window (%s); running headless\n", why.c_str());
  }
  const bool headless = window == nullptr;
  engine::Random::Shared().Seed(options.seed ? *options.seed
                                             : headless ? 0
                                                        : static_cast<std::uint64_t>(launchTime.time_since_epoch().count()));

  GameServices services(AssetsRoot(options), dataFolder);
  audio.HandTo(services.world.assets());
  if (!AttachInput(options, services)) return 1;
  // Without a window the command line is the screen, so a headless run frames like a window.
  if (headless) {
    const auto ratio = static_cast<float>(options.pixelRatio);
    services.SetScreenSize(engine::Vec2(options.width, options.height) * ratio, ratio);
  }
  const WindowAttachment attachment(window.get(), services);

  // A failed load ends the run at the next frame unless another load is under way by then (the
  // start scene passes over a level that cannot be played); the run then still exits with 1.
  std::string failure;
  bool failureUnanswered = false;
  bool stoppedOnFailure = false;
  services.scenes.SetErrorHandler([&](const std::string& error) {
    engine::LogError(error);
    failure = error;
    failureUnanswered = true;
  });
  // Headless runs are reproducible: a background load always lands on the next frame.
  services.scenes.SetFinishLoadsNextFrame(headless);
  Narrator narrator(services);
  const std::unique_ptr<bot::AutoPlayer> autoPlayer = MakeAutoPlayer(options, platform, services, narrator, headless);
  if (!services.scenes.Load(engine::SceneList::kStartScene)) return 1;

  const std::int64_t budget = FrameBudget(options, headless);
  std::int64_t frame = 0;
  // One frame of the run; false once the run is over.
  const auto runFrame = [&]() -> bool {
    if (budget >= 0 && frame >= budget) return false;
    if (window && options.seconds && services.world.time().time >= *options.seconds) return false;
    if (stopRequested || services.world.quitRequested()) return false;
    if (failureUnanswered) {
      stoppedOnFailure = !services.scenes.isLoading();
      if (stoppedOnFailure) return false;
      failureUnanswered = false;
    }
    try {
      if (autoPlayer) autoPlayer->BeforeFrame();
      if (window) {
        if (!window->RunFrame(services)) return false;
        if (frame == 0) window->ReportFirstFrame(launchTime);
      } else {
        services.world.Advance(kFixedFrameStep);
      }
    } catch (const std::exception& error) {
      // Components fail alone (the world disables them); anything else ends the run in order.
      failure = std::string("the game stopped on an error: ") + error.what();
      engine::LogError(failure);
      stoppedOnFailure = true;
      return false;
    }
    narrator.AfterFrame();
    ++frame;
    return true;
  };
  // What the run does once over: report, save, say so.
  const auto finishRun = [&]() -> int {
    const bool failed = !failure.empty();
    const bool dumped = failed || !options.dumpScene || WriteDump(services, *options.dumpScene);
    if (!failed && window && options.screenshot) window->SaveScreenshot(*options.screenshot);
    // The level ends with the run: what it still owes the player (bills on their way to the
    // backpack) is paid before the last save.
    services.world.DestroySceneObjects();
    narrator.FinishFirstSave();
    // After a failure a profile that play did not change stays exactly as stored.
    const bool unchanged = failed && !ProfileChangedSinceSaved(services);
    const bool saved = !unchanged && SaveOnExit(services);
    services.input.CloseRecorder();
    if (window) window->ReportFrameTimes();
    const char* how = stoppedOnFailure ? "stopped on the error above"
                      : stopRequested  ? "stopped"
                      : failed         ? "finished after the error above"
                                       : "finished";
    narrator.Say(std::string(how) + (unchanged ? "; profile unchanged" : saved ? "; profile saved" : "; profile not saved"));
    return failed || !dumped ? 1 : 0;
  };
#ifdef __EMSCRIPTEN__
  // The browser calls back once per display frame; this never returns, and the run's locals
  // stay where they are.
  RunBrowserFrames(runFrame, finishRun);
#endif
  while (runFrame()) {
  }
  return finishRun();
}

}  // namespace juiceyard
