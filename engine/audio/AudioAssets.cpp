#include "engine/audio/AudioAssets.hpp"

#include <filesystem>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/WavFile.hpp"
#include "engine/core/Log.hpp"

namespace engine {

void RegisterAudioAssets(AssetLibrary& assets) {
  assets.SetLoader<AudioClip>(
      "audio clip", [](AssetLibrary& library, std::string_view name, std::string& error) -> std::shared_ptr<AudioClip> {
        const std::filesystem::path path = library.root() / "audio" / (std::string(name) + ".wav");
        std::error_code code;
        if (!std::filesystem::is_regular_file(path, code)) {
          error = "no file " + path.string();
          return nullptr;
        }
        std::string readError;
        if (auto clip = LoadWav(path, std::string(name), readError)) return clip;
        // The library caches the stand-in, so this warning appears once per clip.
        LogWarning("audio clip \"" + std::string(name) + "\" plays as silence: " + readError);
        return AudioClip::Silent(std::string(name));
      });
}

}  // namespace engine
