// audiosynth OUTDIR: writes every clip the game plays, the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "Recipes.hpp"
#include "common/OutputFolder.hpp"
#include "engine/core/Log.hpp"

namespace {

std::string Describe(const char* fileName, const audiosynth::Clip& clip) {
  char line[160];
  // The duration is samples divided by rate, so 3840 samples at 48000 print as 0.080 s.
  std::snprintf(line, sizeof line, "%-15s %6.3f s  peak %6.2f dBFS  rms %6.2f dBFS", fileName,
                double(clip.Length()) / clip.SampleRate(), double(clip.PeakDb()), double(clip.RmsDb()));
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  const auto folder = tools::OutputFolder(argc, argv, "audiosynth", exitCode);
  // Without a folder nothing is synthesised, and exitCode becomes the program's status.
  if (!folder) return exitCode;
  const std::filesystem::path& outDir = *folder;
  for (const audiosynth::Recipe& recipe : audiosynth::AllRecipes()) {
    const audiosynth::Clip clip = recipe.make();
    // The first failed write ends the run; WriteWav has already logged the reason, and clips
    // written before it stay on disk.
    if (!clip.WriteWav(outDir / recipe.fileName)) return 1;
    engine::LogInfo(Describe(recipe.fileName, clip));
  }
  return 0;
}
