#include "engine/audio/AudioAssets.hpp"

#include <filesystem>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/OggFile.hpp"
#include "engine/audio/WavFile.hpp"
#include "engine/core/Log.hpp"

namespace engine {

void RegisterAudioAssets(AssetLibrary& assets) {
  assets.SetLoader<AudioClip>(
      "audio clip", [](AssetLibrary& library, std::string_view name, std::string& error) -> std::shared_ptr<AudioClip> {
        // Short sounds are WAV files, loaded whole; long ones (music) are Ogg Vorbis, streamed.
        const std::filesystem::path folder = library.root() / "audio";
        const std::filesystem::path wav = folder / (std::string(name) + ".wav");
        const std::filesystem::path ogg = folder / (std::string(name) + ".ogg");
        std::error_code code;
        const bool hasWav = std::filesystem::is_regular_file(wav, code);
        if (!hasWav && !std::filesystem::is_regular_file(ogg, code)) {
          error = "no file " + wav.string() + " or " + ogg.filename().string();
          return nullptr;
        }
        std::string readError;
        if (auto clip = hasWav ? LoadWav(wav, std::string(name), readError) : LoadOgg(ogg, std::string(name), readError)) {
          return clip;
        }
        // The library caches the stand-in, so this warning appears once per clip.
        LogWarning("audio clip \"" + std::string(name) + "\" plays as silence: " + readError);
        return AudioClip::Silent(std::string(name));
      });
}

}  // namespace engine
