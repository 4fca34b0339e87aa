/*
 * Turns WAV bytes into an AudioClip: SDL parses them into a raw buffer, the format, channels and
 * rate are checked, and the 16-bit samples become floats for AudioClip::FromSamples. LoadWav reads
 * a whole file into memory, goes through DecodeWav and puts the path before its error.
 */
#include "engine/audio/WavFile.hpp"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name, std::string& error) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "not a WAV file (" + std::to_string(bytes.size()) + " bytes)";
    return nullptr;
  }
  // A data chunk that claims more than the file holds is an error, not a shorter sound.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  SDL_AudioSpec layout{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close the stream it is given, whether or not the load succeeds.
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &layout, &buffer, &length)) {
    error = std::string("not a readable WAV file: ") + SDL_GetError();
    return nullptr;
  }
  const std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buffer, SDL_FreeWAV);
  // This is the format after SDL's own decoding, so compressed data that SDL expands to 16 bits
  // passes, while 8-bit or float samples do not.
  if (layout.format != AUDIO_S16LSB) {
    error = "unsupported sample format (16-bit PCM only)";
    return nullptr;
  }
  if (layout.channels != 1 && layout.channels != 2) {
    error = std::to_string(layout.channels) + " channels (mono or stereo only)";
    return nullptr;
  }
  if (layout.freq < 1000 || layout.freq > 768000) {
    error = "sample rate " + std::to_string(layout.freq) + " Hz is out of range";
    return nullptr;
  }
  // The division drops an odd last byte.
  std::vector<float> samples(length / sizeof(std::int16_t));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    std::int16_t value;
    std::memcpy(&value, buffer + i * sizeof value, sizeof value);
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    samples[i] = static_cast<float>(value) / 32768.0f;
  }
  return AudioClip::FromSamples(std::move(name), layout.channels, layout.freq, samples);
}

std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path, std::string name, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot open the file";
    return nullptr;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = path.string() + ": cannot read the file";
    return nullptr;
  }
  std::string what;
  auto clip = DecodeWav(bytes, std::move(name), what);
  // On success the caller's error text is left as it was.
  if (!clip) error = path.string() + ": " + what;
  return clip;
}

std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path, std::string& error) {
  return LoadWav(path, path.stem().string(), error);
}

}  // namespace engine
