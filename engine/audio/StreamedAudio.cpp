/*
 * Opens Ogg Vorbis bytes once to check them, then keeps them encoded beside the channel count,
 * rate and length found.
 */
#include "engine/audio/StreamedAudio.hpp"

#include "engine/audio/VorbisFile.hpp"

namespace engine {

std::shared_ptr<const StreamedAudio> StreamedAudio::FromOgg(std::vector<std::uint8_t> bytes, std::string& error) {
  std::int64_t frames = 0;
  int channels = 0;
  int sampleRate = 0;
  {
    // The block closes the opened file before its bytes are moved away below.
    const auto file = VorbisFile::Open(bytes, error);
    if (!file) return nullptr;
    frames = file->frameCount();
    channels = file->channels();
    sampleRate = file->sampleRate();
  }
  if (channels != 1 && channels != 2) {
    error = std::to_string(channels) + " channels (mono or stereo only)";
    return nullptr;
  }
  // Both bounds are allowed: 1000 Hz passes, 999 Hz fails.
  if (sampleRate < 1000 || sampleRate > 768000) {
    error = "sample rate " + std::to_string(sampleRate) + " Hz is out of range";
    return nullptr;
  }
  if (frames == 0) {
    error = "the file holds no sound";
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<StreamedAudio> audio(new StreamedAudio());
  audio->bytes_ = std::move(bytes);
  audio->channels_ = channels;
  audio->sampleRate_ = sampleRate;
  audio->frames_ = frames;
  return audio;
}

}  // namespace engine
