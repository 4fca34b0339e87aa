#pragma once
// The sounds of the assets folder decode on a worker while the window comes up, so loading the
// start scene (which names every one of them) finds them ready instead of reading them itself.
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class AssetLibrary;
class AudioClip;
}  // namespace engine

namespace juiceyard {

class AudioPrefetch {
 public:
  using Clips = std::vector<std::pair<std::string, std::shared_ptr<engine::AudioClip>>>;

  static AudioPrefetch Start(const std::filesystem::path& assetsRoot);

  // Waits for the worker and puts each clip into `assets` under its name; once only.
  void HandTo(engine::AssetLibrary& assets);

 private:
  std::future<Clips> clips_;
};

// Every clip under root/audio, each read by the game's own audio loader (a broken file is its
// silent stand-in, with the loader's warning, as when a scene names it).
AudioPrefetch::Clips LoadAudioFolder(const std::filesystem::path& assetsRoot);

}  // namespace juiceyard
