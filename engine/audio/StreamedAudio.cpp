#include "engine/audio/StreamedAudio.hpp"

#include <climits>

#include "engine/audio/OggCommentHeader.hpp"
#include "engine/audio/VorbisArena.hpp"
#include "engine/audio/VorbisErrors.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

std::shared_ptr<const StreamedAudio> StreamedAudio::FromOgg(std::vector<std::uint8_t> bytes, std::string& error) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "the file is too large (" + std::to_string(bytes.size()) + " bytes)";
    return nullptr;
  }
  if (const std::string unsafe = DescribeUnsafeCommentHeader(bytes, kVorbisArenaBytes); !unsafe.empty()) {
    error = "the file is damaged: " + unsafe;
    return nullptr;
  }
  int code = 0;
  VorbisArena arena;
  stb_vorbis* vorbis = arena.Open(bytes, code);
  if (!vorbis) {
    error = "the file " + VorbisErrorText(code);
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  const unsigned int frames = stb_vorbis_stream_length_in_samples(vorbis);
  const int lengthError = stb_vorbis_get_error(vorbis);
  stb_vorbis_close(vorbis);
  if (info.channels != 1 && info.channels != 2) {
    error = std::to_string(info.channels) + " channels (mono or stereo only)";
    return nullptr;
  }
  if (info.sample_rate < 1000 || info.sample_rate > 768000) {
    error = "sample rate " + std::to_string(info.sample_rate) + " Hz is out of range";
    return nullptr;
  }
  if (frames == 0) {
    error = lengthError != VORBIS__no_error ? "the file " + VorbisErrorText(lengthError) : "the file holds no sound";
    return nullptr;
  }
  std::shared_ptr<StreamedAudio> audio(new StreamedAudio());
  audio->bytes_ = std::move(bytes);
  audio->channels_ = info.channels;
  audio->sampleRate_ = static_cast<int>(info.sample_rate);
  audio->frames_ = frames;
  return audio;
}

}  // namespace engine
