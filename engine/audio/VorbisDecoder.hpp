#pragma once
// One voice's place in a StreamedAudio: it decodes just the frames asked for into a small window,
// so playing costs a block of decoding at a time, never the whole clip. Not thread-safe: it
// belongs to whoever mixes the voice. Reading takes no lock; libvorbis reuses its block memory,
// so after the first blocks it seldom allocates.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/StreamedAudio.hpp"
#include "engine/audio/VorbisFile.hpp"

namespace engine {

class VorbisDecoder {
 public:
  // Frames one Window call can return at most.
  static constexpr int kWindowFrames = 8192;

  // Null (with `error`) when the decoder cannot start, e.g. out of memory.
  static std::unique_ptr<VorbisDecoder> Open(std::shared_ptr<const StreamedAudio> audio, std::string& error);
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  // Interleaved frames [first, first + count) of the clip played once, or, when `loop`, of the
  // clip repeated end to end (frame frameCount() is frame 0 again). Fewer at the end of a clip
  // played once or where the data is damaged; empty when nothing can be decoded. Moving on
  // from the last window decodes only the new frames; any other start seeks.
  std::span<const float> Window(std::int64_t first, int count, bool loop);

  int channels() const { return audio_->channels(); }
  std::int64_t frameCount() const { return audio_->frameCount(); }

 private:
  VorbisDecoder(std::shared_ptr<const StreamedAudio> audio, std::unique_ptr<VorbisFile> file);
  bool SeekTo(std::int64_t first);

  std::shared_ptr<const StreamedAudio> audio_;
  // Reads audio_'s bytes, so it is declared after audio_ and goes first.
  std::unique_ptr<VorbisFile> file_;
  std::vector<float> window_;
  // The window holds frames [base_, base_ + filled_) of the repeated clip.
  std::int64_t base_ = 0;
  std::int64_t filled_ = 0;
};

}  // namespace engine
