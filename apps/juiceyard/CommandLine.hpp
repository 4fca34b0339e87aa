#pragma once
// The juiceyard command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace juiceyard {

// Game time per frame of a headless run, and of a window run with --fixed-step.
inline constexpr float kFixedFrameStep = 1.0f / 60.0f;

struct Options {
  bool headless = false;
  std::optional<double> seconds;
  std::optional<std::int64_t> frames;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assets;
  std::string platform = "android";
  std::optional<std::uint64_t> seed;
  std::optional<std::filesystem::path> inputScript;
  std::optional<std::filesystem::path> recordInput;
  std::optional<std::filesystem::path> dumpScene;
  std::optional<std::filesystem::path> screenshot;
  int width = 1280;
  int height = 720;
  // Headless only: drawing pixels per logical pixel, as a phone's browser has.
  double pixelRatio = 1.0;
  bool fullscreen = false;
  // The window advances the game by kFixedFrameStep a frame, as headless does, instead of the
  // real elapsed time, so an input script plays out the same in a window as headless.
  bool fixedStep = false;
  bool checkScenes = false;
  // Print every component type's fields, kinds and defaults (engine/data/COMPONENTS.md) and exit.
  bool describeComponents = false;
  // A bot plays through the input layer; after autoplayLevels finished levels (0: never) the
  // run ends.
  bool autoplay = false;
  int autoplayLevels = 0;
  // --autoplay guide: the bot follows the in-game guide's step instead of choosing its own.
  bool autoplayGuide = false;
  bool help = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();
std::string VersionText();

}  // namespace juiceyard
