/*
 * Turns Ogg Vorbis bytes, from memory or read whole from disk, into a named clip, made only if
 * StreamedAudio::FromOgg accepts them.
 */
#include "engine/audio/OggFile.hpp"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/StreamedAudio.hpp"

namespace engine {

std::shared_ptr<AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string name, std::string& error) {
  // The caller's span is copied because the stream keeps its own encoded bytes.
  auto stream = StreamedAudio::FromOgg(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error);
  if (!stream) return nullptr;
  return std::make_shared<AudioClip>(std::move(name), std::move(stream));
}

std::shared_ptr<AudioClip> LoadOgg(const std::filesystem::path& path, std::string name, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot open the file";
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = path.string() + ": cannot read the file";
    return nullptr;
  }
  std::string what;
  // The reason lands in a local first so the path can precede it, as in "a.ogg: the file holds no
  // sound".
  auto stream = StreamedAudio::FromOgg(std::move(bytes), what);
  if (!stream) {
    error = path.string() + ": " + what;
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(stream));
}

}  // namespace engine
