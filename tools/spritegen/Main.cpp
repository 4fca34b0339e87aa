// spritegen OUTDIR: draws every sprite the game shows, the same pixels on every run.
#include <filesystem>
#include <string>
#include <system_error>

#include "Sprites.hpp"
#include "common/OutputFolder.hpp"
#include "engine/core/Log.hpp"

int main(int argc, char** argv) {
  int exitCode = 0;
  const auto folder = tools::OutputFolder(argc, argv, "spritegen", exitCode);
  if (!folder) return exitCode;
  const std::filesystem::path& outDir = *folder;
  for (const spritegen::SpriteRecipe& recipe : spritegen::AllSprites()) {
    const spritegen::Canvas canvas = recipe.draw();
    if (!canvas.WritePng(outDir / recipe.fileName)) return 1;
    engine::LogInfo(std::string(recipe.fileName) + " " + std::to_string(canvas.Width()) + "x" +
                    std::to_string(canvas.Height()));
  }
  return 0;
}
