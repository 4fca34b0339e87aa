// The render layer's asset files: materials.json, optionally followed by a line "#animation" and
// an animation clip, read through the asset library as the game reads them. Any text either
// loads or fails with a message; a clip that loads samples without crashing.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.hpp"
#include "engine/core/Assets.hpp"
#include "engine/render/AnimationClip.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderRegistration.hpp"

namespace {

constexpr std::string_view kClipMark = "\n#animation\n";

void SampleEveryTrack(const engine::AnimationClip& clip) {
  for (std::size_t track = 0; track < clip.tracks().size(); ++track) {
    for (float time : {-1.0f, 0.0f, 0.1f, clip.length() * 0.5f, clip.length(), clip.length() * 3.7f}) {
      (void)clip.SampleTrack(track, time);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzzing::AsText(data, size);
  const std::size_t mark = text.find(kClipMark);
  const std::filesystem::path root = fuzzing::ScratchFolder() / "assets";
  fuzzing::WriteFile(root / "materials.json", text.substr(0, mark));
  fuzzing::WriteFile(root / "animations" / "Fuzz.json",
                     mark == std::string_view::npos ? std::string_view() : text.substr(mark + kClipMark.size()));
  // A new library each time: it keeps what it has loaded.
  engine::AssetLibrary library;
  library.SetRoot(root);
  engine::RegisterRenderAssets(library);
  std::string error;
  if (!library.Load<engine::Material>("Grass", error) && error.empty()) std::abort();
  error.clear();
  const auto clip = library.Load<engine::AnimationClip>("Fuzz", error);
  if (!clip) {
    if (error.empty()) std::abort();
    return 0;
  }
  SampleEveryTrack(*clip);
  return 0;
}
