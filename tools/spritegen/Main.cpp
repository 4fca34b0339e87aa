// spritegen OUTDIR: draws every sprite the game shows, the same pixels on every run.
#include <filesystem>
#include <string>
#include <system_error>

#include "Sprites.hpp"
#include "engine/core/Log.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    engine::LogError("usage: spritegen OUTDIR");
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error) {
    engine::LogError("cannot create " + outDir.string() + ": " + error.message());
    return 1;
  }
  for (const spritegen::SpriteRecipe& recipe : spritegen::AllSprites()) {
    const spritegen::Canvas canvas = recipe.draw();
    if (!canvas.WritePng(outDir / recipe.fileName)) return 1;
    engine::LogInfo(std::string(recipe.fileName) + " " + std::to_string(canvas.Width()) + "x" +
                    std::to_string(canvas.Height()));
  }
  return 0;
}
