#pragma once
// Plays the shipped levels in-process from a fresh profile, as `juiceyard --headless --autoplay`
// does, one 1/60 s frame at a time, and hands every frame to the test that watches it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameServices.hpp"
#include "bot/AutoPlayer.hpp"
#include "engine/core/Random.hpp"
#include "game/foundation/Profile.hpp"

namespace testing_support {

struct Playthrough {
  int seed = 1;
  int levels = 6;
  // Logical pixels, and drawing pixels per logical pixel; none keeps the services' own screen.
  engine::Vec2 screen{0.0f};
  float pixelRatio = 1.0f;
};

struct Played {
  // The levels the bot finished, in order.
  std::vector<int> levels;
  bool started = false;
};

inline constexpr float kPlayFrameStep = 1.0f / 60.0f;
inline constexpr int kPlayFramesPerSecond = 60;
// Far more than the bot needs for six levels; a run that stalls still ends.
inline constexpr int kPlayMostFrames = 60 * 60 * 20;

// `eachFrame` is called after every frame with the running services and the frame's number.
inline Played PlayShippedLevels(const std::filesystem::path& data, const Playthrough& how,
                                const std::function<void(juiceyard::GameServices&, int)>& eachFrame) {
  std::filesystem::remove_all(data);
  game::Profile::ForgetInstance();
  engine::Random::Shared().Seed(static_cast<std::uint64_t>(how.seed));
  Played played;
  {
    juiceyard::GameServices services(JY_ASSETS_DIR, data);
    if (how.screen.x > 0.0f) services.SetScreenSize(how.screen * how.pixelRatio, how.pixelRatio);
    services.scenes.SetFinishLoadsNextFrame(true);
    juiceyard::bot::AutoPlayer::Settings settings;
    settings.progressLines = false;
    settings.levelsToPlay = how.levels;
    juiceyard::bot::AutoPlayer bot(services.world, services.input, services.ui, settings, [](const std::string&) {});
    played.started = services.scenes.Load("Intro");
    for (int frame = 1; played.started && frame <= kPlayMostFrames && !services.world.quitRequested(); ++frame) {
      bot.BeforeFrame();
      services.world.Advance(kPlayFrameStep);
      eachFrame(services, frame);
    }
    for (const auto& result : bot.results()) played.levels.push_back(result.level);
  }
  game::Profile::ForgetInstance();
  std::filesystem::remove_all(data);
  return played;
}

}  // namespace testing_support
