/*
 * Decodes the audio folder's clips on a worker thread, then moves them into the game's asset
 * library. Start launches the work and keeps its future; HandTo blocks on that future, the one
 * point where worker and caller meet. A browser build launches nothing, so its HandTo returns at
 * once.
 */
#include "AudioPrefetch.hpp"

#include <algorithm>
#include <set>

#include "engine/audio/AudioAssets.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Assets.hpp"

namespace juiceyard {

namespace {

// Names drop the extension, so jump.wav and jump.ogg give one name, jump, loaded once. A folder
// that cannot be opened gives an empty set instead of an exception.
std::set<std::string> ClipNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& file = it->path();
    if ((file.extension() == ".wav" || file.extension() == ".ogg") && it->is_regular_file(error)) {
      names.insert(file.stem().string());
    }
  }
  return names;
}

}  // namespace

AudioPrefetch::Clips LoadAudioFolder(const std::filesystem::path& assetsRoot) {
  // A library of its own: the worker shares nothing with the world's.
  engine::AssetLibrary library;
  library.SetRoot(assetsRoot);
  engine::RegisterAudioAssets(library);
  AudioPrefetch::Clips clips;
  for (const std::string& name : ClipNames(assetsRoot / "audio")) {
    std::string error;
    if (auto clip = library.Load<engine::AudioClip>(name, error)) clips.emplace_back(name, std::move(clip));
  }
  return clips;
}

AudioPrefetch AudioPrefetch::Start(const std::filesystem::path& assetsRoot) {
  AudioPrefetch prefetch;
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the scene's load reads the clips as it always did.
  (void)assetsRoot;
#else
  // The path is captured by value because the worker can outlast the caller's argument.
  prefetch.clips_ = std::async(std::launch::async, [assetsRoot] { return LoadAudioFolder(assetsRoot); });
#endif
  return prefetch;
}

void AudioPrefetch::HandTo(engine::AssetLibrary& assets) {
  // get() leaves the future invalid, so a second call also stops here.
  if (!clips_.valid()) return;
  for (auto& [name, clip] : clips_.get()) assets.Add<engine::AudioClip>(std::move(name), std::move(clip));
}

}  // namespace juiceyard
