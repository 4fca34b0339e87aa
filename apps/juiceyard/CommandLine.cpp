/*
 * Turns the argument list into Options by table lookup. ParseCommandLine walks the arguments once,
 * left to right: a name among the flags sets a bool, and a name among the valued options hands its
 * text to a setter that converts, checks and stores it. The first argument that cannot be used
 * ends the parse with a message in error. An option given twice keeps its last value, because the
 * setters overwrite.
 */
#include "CommandLine.hpp"

#include <charconv>
#include <functional>
#include <map>

namespace juiceyard {

namespace {

// The whole text must be the number: "12x" stops at the x, so ptr falls short of end and the parse
// fails. Empty text, a leading space or plus sign, and a value too large for N fail too, as does a
// minus sign when N is unsigned.
template <class N>
bool ParseNumber(const std::string& text, N& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// stod stops at the first character it cannot use, so comparing used with the length rejects "10s"
// (2 of 3 characters). It throws on text without a number or out of range, which the catch turns
// into false. NaN fails the comparison with zero.
bool ParseDecimal(const std::string& text, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && out >= 0.0;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::string UsageText() {
  return R"(usage: juiceyard [options]

Plays Juice Yard: in a window when a display exists, otherwise headless.

  --headless              no window, GPU or sound; fixed frame step of 1/60 s
  --seconds S             run S seconds of game time, then exit cleanly
  --frames N              run N frames, then exit cleanly
  --data-dir DIR          where prefs.json and events.jsonl live
                          (default: $XDG_DATA_HOME/juiceyard or ~/.local/share/juiceyard)
  --assets DIR            read scenes, prefabs and other assets from DIR
  --platform P            android (default), ios or macos
  --seed N                seed of the shared random source
  --input-script FILE     play input from a JSON-lines script
  --record-input FILE     record the player's input as a JSON-lines script
  --dump-scene FILE       at exit, write the active scene and the profile as JSON
  --screenshot FILE       at exit, write the last frame as a PNG (window only)
  --width W, --height H   window size in pixels (default 1280x720); headless, the screen size
  --pixel-ratio R         headless: drawing pixels per screen pixel, as on a phone (default 1)
  --fullscreen            start in fullscreen (F11 toggles)
  --fixed-step            window: advance the game 1/60 s a frame, as headless does, so an
                          input script plays out the same in a window
  --check-scenes          validate every scene of the build and exit
  --describe-components   print every component with its fields, types and defaults, and exit
  --autoplay              a bot plays, through the input layer only, as a person would;
                          headless it prints its progress every ten game seconds
  --autoplay guide        the bot follows nothing but the in-game guide's next step
  --autoplay-levels N     with --autoplay: end the run once the bot has finished N levels
  --help                  show this text
  --version               show the version
)";
}

std::string VersionText() { return "juiceyard 0.1.0"; }

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  ParseResult result;
  Options& o = result.options;
  using Setter = std::function<bool(const std::string&)>;
  // A setter returns whether it accepts the text. Several store before they check, so "--width 10"
  // leaves width at 10 and then fails the 64 minimum; the options are meaningful only while error
  // is empty.
  const std::map<std::string, Setter> valued{
      {"--seconds", [&](const std::string& v) { double s; return ParseDecimal(v, s) && (o.seconds = s, true); }},
      {"--frames", [&](const std::string& v) { std::int64_t n = 0; return ParseNumber(v, n) && n >= 0 && (o.frames = n, true); }},
      {"--data-dir", [&](const std::string& v) { o.dataDir = v; return !v.empty(); }},
      {"--assets", [&](const std::string& v) { o.assets = v; return !v.empty(); }},
      {"--platform", [&](const std::string& v) { o.platform = v; return v == "android" || v == "ios" || v == "macos"; }},
      {"--seed", [&](const std::string& v) { std::uint64_t n; return ParseNumber(v, n) && (o.seed = n, true); }},
      {"--input-script", [&](const std::string& v) { o.inputScript = v; return !v.empty(); }},
      {"--record-input", [&](const std::string& v) { o.recordInput = v; return !v.empty(); }},
      {"--dump-scene", [&](const std::string& v) { o.dumpScene = v; return !v.empty(); }},
      {"--screenshot", [&](const std::string& v) { o.screenshot = v; return !v.empty(); }},
      {"--width", [&](const std::string& v) { return ParseNumber(v, o.width) && o.width >= 64 && o.width <= 16384; }},
      {"--height", [&](const std::string& v) { return ParseNumber(v, o.height) && o.height >= 64 && o.height <= 16384; }},
      {"--pixel-ratio", [&](const std::string& v) { return ParseDecimal(v, o.pixelRatio) && o.pixelRatio >= 0.5 && o.pixelRatio <= 4.0; }},
      {"--autoplay-levels", [&](const std::string& v) { return ParseNumber(v, o.autoplayLevels) && o.autoplayLevels >= 1; }},
  };
  // These pointers, like the references in the setters, aim into the local result, so neither
  // table may outlive this call.
  const std::map<std::string, bool*> flags{{"--headless", &o.headless},   {"--fullscreen", &o.fullscreen},
                                           {"--fixed-step", &o.fixedStep},
                                           {"--check-scenes", &o.checkScenes}, {"--help", &o.help},
                                           {"--describe-components", &o.describeComponents},
                                           {"--autoplay", &o.autoplay},
                                           {"-h", &o.help},                 {"--version", &o.version}};
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> inlineValue;
    // Splits at the first '=' only: "--assets=a=b" gives the name --assets and the value a=b.
    // Without the leading "--" an argument stays whole, so a value containing '=' is not cut.
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // Must come before the flag lookup, which would accept a bare --autoplay and leave "guide" to
    // be refused as an unknown option on the next turn.
    if (name == "--autoplay" && (inlineValue == "guide" || (!inlineValue && i + 1 < arguments.size() && arguments[i + 1] == "guide"))) {
      // In the two-word form the word "guide" is a separate argument and has to be skipped; in
      // --autoplay=guide it is already used up.
      if (!inlineValue) ++i;
      o.autoplay = o.autoplayGuide = true;
      continue;
    }
    // A flag takes no value, so "--headless=1" falls through to the valued table, is not found
    // there and is reported as unknown.
    if (auto flag = flags.find(name); flag != flags.end() && !inlineValue) {
      *flag->second = true;
      continue;
    }
    auto setter = valued.find(name);
    if (setter == valued.end()) {
      result.error = "unknown option '" + arguments[i] + "'";
      return result;
    }
    if (!inlineValue && i + 1 >= arguments.size()) {
      result.error = "option " + name + " needs a value";
      return result;
    }
    // The next argument is taken as it stands, even when it begins with "--". The increment uses
    // it up so the loop does not read it as an option.
    const std::string value = inlineValue ? *inlineValue : arguments[++i];
    if (!setter->second(value)) {
      result.error = "bad value '" + value + "' for " + name;
      return result;
    }
  }
  // Checked after the loop so the two options may come in either order. Zero means the option was
  // not given, since its setter accepts nothing below 1.
  if (o.autoplayLevels > 0 && !o.autoplay) result.error = "option --autoplay-levels needs --autoplay";
  return result;
}

}  // namespace juiceyard
