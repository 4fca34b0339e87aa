// audiosynth OUTDIR: writes every clip the game plays, the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "Recipes.hpp"
#include "engine/core/Log.hpp"

namespace {

std::string Describe(const char* fileName, const audiosynth::Clip& clip) {
  char line[160];
  std::snprintf(line, sizeof line, "%-15s %6.3f s  peak %6.2f dBFS  rms %6.2f dBFS", fileName,
                double(clip.Length()) / clip.SampleRate(), double(clip.PeakDb()), double(clip.RmsDb()));
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    engine::LogError("usage: audiosynth OUTDIR");
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error) {
    engine::LogError("cannot create " + outDir.string() + ": " + error.message());
    return 1;
  }
  for (const audiosynth::Recipe& recipe : audiosynth::AllRecipes()) {
    const audiosynth::Clip clip = recipe.make();
    if (!clip.WriteWav(outDir / recipe.fileName)) return 1;
    engine::LogInfo(Describe(recipe.fileName, clip));
  }
  return 0;
}
