#pragma once
// WAV files in, read by SDL: 16-bit PCM, mono or stereo, any rate; the result is resampled to
// the mixer's rate. Errors say what is wrong, never crash.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.hpp"

namespace engine {

// Null on failure, with `error` naming the file and the problem. The clip is named after the
// file's stem unless a name is given.
std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path, std::string& error);
std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path, std::string name, std::string& error);

// The same for bytes already in memory; `error` then says only what is wrong.
std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name, std::string& error);

}  // namespace engine
