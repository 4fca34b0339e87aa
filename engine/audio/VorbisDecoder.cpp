#include "engine/audio/VorbisDecoder.hpp"

#include <algorithm>
#include <cstring>


namespace engine {

std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(std::shared_ptr<const StreamedAudio> audio, std::string& error) {
  if (!audio) {
    error = "no audio";
    return nullptr;
  }
  auto file = VorbisFile::Open(audio->bytes(), error);
  if (!file) return nullptr;
  return std::unique_ptr<VorbisDecoder>(new VorbisDecoder(std::move(audio), std::move(file)));
}

VorbisDecoder::VorbisDecoder(std::shared_ptr<const StreamedAudio> audio, std::unique_ptr<VorbisFile> file)
    : audio_(std::move(audio)), file_(std::move(file)),
      window_(static_cast<std::size_t>(kWindowFrames) * static_cast<std::size_t>(audio_->channels())) {}

bool VorbisDecoder::SeekTo(std::int64_t first) {
  base_ = first;
  filled_ = 0;
  return file_->Seek(first % frameCount());
}

std::span<const float> VorbisDecoder::Window(std::int64_t first, int count, bool loop) {
  const int channels = audio_->channels();
  count = std::clamp(count, 0, kWindowFrames);
  if (first < 0 || count == 0) return {};
  if (!loop) count = static_cast<int>(std::min<std::int64_t>(count, std::max<std::int64_t>(frameCount() - first, 0)));
  if (count == 0) return {};
  if (first < base_ || first > base_ + filled_) {
    if (!SeekTo(first)) return {};
  } else if (first > base_) {
    // Keep the frames still wanted at the front; the rest of the window is decoded anew.
    const auto dropped = first - base_;
    filled_ -= dropped;
    std::memmove(window_.data(), window_.data() + dropped * channels,
                 static_cast<std::size_t>(filled_ * channels) * sizeof(float));
    base_ = first;
  }
  bool restarted = false;
  while (filled_ < count) {
    const int wanted = static_cast<int>(count - filled_);
    const int got = file_->Read(window_.data() + filled_ * channels, wanted);
    if (got > 0) {
      filled_ += got;
      restarted = false;
      continue;
    }
    // The end of the file: a loop goes on from its first frame; a file that yields nothing even
    // from its start is damaged, and the window stays short.
    if (!loop || restarted || !file_->Seek(0)) break;
    restarted = true;
  }
  const auto frames = std::min<std::int64_t>(filled_, count);
  return {window_.data(), static_cast<std::size_t>(frames * channels)};
}

}  // namespace engine
