#pragma once
// Ogg Vorbis files in, as streamed clips: kept compressed, decoded while they play. Errors say
// what is wrong, never crash.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.hpp"

namespace engine {

// Null on failure, with `error` naming the file and the problem.
std::shared_ptr<AudioClip> LoadOgg(const std::filesystem::path& path, std::string name, std::string& error);

// The same for bytes already in memory; `error` then says only what is wrong.
std::shared_ptr<AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string name, std::string& error);

}  // namespace engine
