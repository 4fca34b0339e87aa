// spritegen OUTDIR: draws every sprite the game shows, the same pixels on every run.
// spritegen --icons OUTDIR: draws the desktop icon instead, at each installed size.
// spritegen --web-icons OUTDIR: draws the web page's icons (web/icons).
#include <filesystem>
#include <string>
#include <system_error>

#include "Sprites.hpp"
#include "common/OutputFolder.hpp"
#include "engine/core/Log.hpp"

int main(int argc, char** argv) {
  const bool icons = argc == 3 && std::string(argv[1]) == "--icons";
  const bool webIcons = argc == 3 && std::string(argv[1]) == "--web-icons";
  if (icons || webIcons) {
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  int exitCode = 0;
  const auto folder = tools::OutputFolder(argc, argv, "spritegen [--icons | --web-icons]", exitCode);
  if (!folder) return exitCode;
  const std::filesystem::path& outDir = *folder;
  for (const spritegen::SpriteRecipe& recipe : icons      ? spritegen::AllIcons()
                                                    : webIcons ? spritegen::AllWebIcons()
                                                               : spritegen::AllSprites()) {
    const spritegen::Canvas canvas = recipe.draw();
    if (!canvas.WritePng(outDir / recipe.fileName)) return 1;
    engine::LogInfo(std::string(recipe.fileName) + " " + std::to_string(canvas.Width()) + "x" +
                    std::to_string(canvas.Height()));
  }
  return 0;
}
