// Scene and prefab files, read and built into a world with every component type the game has:
// any text either builds and then plays its first second, or is refused with errors; never a
// crash, a hang or memory without end. The input is the scene file,
// optionally followed by a line "#prefab" and the text of prefab "Fuzz", which the scene may
// place; the game's own scenes and prefabs sit beside them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.hpp"
#include "GameServices.hpp"
#include "engine/data/SceneBuilder.hpp"
#include "engine/data/SceneDocument.hpp"

namespace {

constexpr std::string_view kPrefabMark = "\n#prefab\n";
// A second of play at 30 frames a second: timers of the game's scenes fire within it.
constexpr int kFramesPlayed = 30;

// A copy of the game's assets whose scenes and prefabs folders also take the fuzzed files.
std::filesystem::path MakeAssetsFolder() {
  const std::filesystem::path source = juiceyard::DefaultAssetsFolder();
  const std::filesystem::path assets = fuzzing::ScratchFolder() / "assets";
  std::filesystem::create_directories(assets);
  for (const auto& entry : std::filesystem::directory_iterator(source)) {
    const std::filesystem::path name = entry.path().filename();
    if (name == "scenes" || name == "prefabs") {
      std::filesystem::copy(entry.path(), assets / name, std::filesystem::copy_options::recursive);
    } else {
      std::filesystem::create_symlink(entry.path(), assets / name);
    }
  }
  return assets;
}

struct Game {
  std::filesystem::path assets = MakeAssetsFolder();
  juiceyard::GameServices services{assets, fuzzing::ScratchFolder() / "data"};
};

Game& TheGame() {
  static Game* game = new Game;
  return *game;
}

void WriteInputFiles(const std::filesystem::path& assets, std::string_view text) {
  const std::size_t mark = text.find(kPrefabMark);
  fuzzing::WriteFile(assets / "scenes" / "Fuzz.json", text.substr(0, mark));
  const std::filesystem::path prefab = assets / "prefabs" / "Fuzz.json";
  if (mark == std::string_view::npos) {
    std::error_code code;
    std::filesystem::remove(prefab, code);
  } else {
    fuzzing::WriteFile(prefab, text.substr(mark + kPrefabMark.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::SilenceLog();
  juiceyard::RegisterAllTypes();
  TheGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Game& game = TheGame();
  WriteInputFiles(game.assets, fuzzing::AsText(data, size));
  const engine::SceneDocument document = engine::SceneDocument::Load(game.assets, "Fuzz");
  std::vector<std::string> errors;
  engine::SceneBuilder builder(game.services.world);
  const bool built = builder.Build(document, errors);
  if (!built && errors.empty()) std::abort();
  if (fuzzing::IsVerbose()) {
    for (const std::string& error : errors) std::fprintf(stderr, "scene error: %s\n", error.c_str());
  }
  // A scene that passes the build must also play: its first frames run onBegin, the first
  // spawns, timers and physics steps, where a scene that cannot play hangs, blows up or crashes.
  if (built) {
    for (int frame = 0; frame < kFramesPlayed; ++frame) game.services.world.RunFrame(1.0f / 30.0f);
  }
  return 0;
}
