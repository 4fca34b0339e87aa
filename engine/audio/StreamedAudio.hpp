#pragma once
// An Ogg Vorbis file kept encoded in memory: long sounds (music) cost their compressed size, and
// each voice playing one decodes it in small blocks as it goes. Immutable once made.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class StreamedAudio {
 public:
  // Null when the bytes are not a playable Ogg Vorbis file, with `error` saying why.
  static std::shared_ptr<const StreamedAudio> FromOgg(std::vector<std::uint8_t> bytes, std::string& error);

  // Queries
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Frames at the file's own rate.
  std::int64_t frameCount() const { return frames_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  StreamedAudio() = default;

  std::vector<std::uint8_t> bytes_;
  int channels_ = 1;
  int sampleRate_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace engine
