/*
 * Builds the inputs the audio tests run on: WAV bytes assembled in memory, files written to disk,
 * and ready-made clips with predictable samples. The Put functions append little-endian fields to
 * a byte vector, and MakeWav uses them to lay out fmt, an optional odd-sized chunk and data before
 * wrapping the result in a RIFF header. Ramp supplies samples whose value follows from their
 * position, so a test can compute what it should read back. A file normally comes about as Ramp,
 * then MakeWav, then WriteBytes.
 */
#pragma once
// WAV files written on the spot, scratch folders, captured warnings and small clips for the
// audio tests.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"

#include "TempFolder.hpp"
#include "LogCapture.hpp"

namespace engine::test {

struct WavLayout {
  std::uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible PCM
  int channels = 1;
  int sampleRate = 48000;
  int bits = 16;
};

// Keeps only the low 16 bits and writes the low byte first, so 0x1234 becomes 34 12; higher bits
// are dropped silently.
inline void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The low half goes first, which makes the whole value little-endian: 0x12345678 becomes 78 56 34
// 12.
inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

// Copies exactly four characters and no terminator, so a shorter name needs its padding spelled
// out, as in "fmt " with the space.
inline void PutId(std::vector<std::uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

inline void PutSample(std::vector<std::uint8_t>& out, float value, const WavLayout& layout) {
  // Float samples keep their exact bit pattern and are not clamped; the integer formats below are.
  if (layout.format == 3) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
    return;
  }
  const double clamped = std::clamp(static_cast<double>(value), -1.0, 1.0);
  switch (layout.bits) {
    case 8:
      // 8-bit WAV samples are unsigned around 128: -1 gives 0, 0 gives 128, and 1 would give 256,
      // which the clamp brings to 255.
      out.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(clamped * 128.0) + 128, 0L, 255L)));
      break;
    case 16:
      // Scaling by 32768 makes -1 exact, while 1 lands one past the largest value and is clamped
      // to 32767; 0.5 becomes 16384.
      PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(std::lround(clamped * 32768.0), -32768L, 32767L))));
      break;
    case 24: {
      // The conversion to unsigned keeps the two's complement bits, so the low three bytes are the
      // sample: -0.5 is -4194304 and is written 00 00 C0.
      const auto raw = static_cast<std::uint32_t>(std::clamp(std::lround(clamped * 8388608.0), -8388608L, 8388607L));
      out.push_back(static_cast<std::uint8_t>(raw));
      out.push_back(static_cast<std::uint8_t>(raw >> 8));
      out.push_back(static_cast<std::uint8_t>(raw >> 16));
      break;
    }
    default:
      PutU32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::clamp(std::llround(clamped * 2147483648.0), -2147483648LL, 2147483647LL))));
  }
}

// A complete file; `extraChunk` (odd-sized on purpose) goes between fmt and data when asked.
inline std::vector<std::uint8_t> MakeWav(const WavLayout& layout, const std::vector<float>& interleaved,
                                         bool extraChunk = false) {
  std::vector<std::uint8_t> fmt;
  // Bytes per frame in whole numbers: 16-bit stereo gives 4, and the 12-bit mono header gives 1.
  const int blockAlign = layout.channels * layout.bits / 8;
  PutU16(fmt, layout.format);
  PutU16(fmt, static_cast<std::uint32_t>(layout.channels));
  PutU32(fmt, static_cast<std::uint32_t>(layout.sampleRate));
  PutU32(fmt, static_cast<std::uint32_t>(layout.sampleRate * blockAlign));
  PutU16(fmt, static_cast<std::uint32_t>(blockAlign));
  PutU16(fmt, static_cast<std::uint32_t>(layout.bits));
  WavLayout sampleLayout = layout;
  if (layout.format == 0xFFFE) {
    // Counts the extension bytes that follow: 2 for the valid bits, 4 for the channel mask and 16
    // for the GUID.
    PutU16(fmt, 22);
    PutU16(fmt, static_cast<std::uint32_t>(layout.bits));
    PutU32(fmt, layout.channels == 2 ? 3u : 4u);
    const std::uint8_t pcmGuid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), pcmGuid, pcmGuid + 16);
    sampleLayout.format = 1;
  }
  std::vector<std::uint8_t> data;
  for (float value : interleaved) PutSample(data, value, sampleLayout);

  std::vector<std::uint8_t> body;
  PutId(body, "WAVE");
  PutId(body, "fmt ");
  PutU32(body, static_cast<std::uint32_t>(fmt.size()));
  body.insert(body.end(), fmt.begin(), fmt.end());
  if (extraChunk) {
    PutId(body, "LIST");
    // The size leaves out the pad byte, so a reader must skip 6 bytes for a length of 5 to find
    // the data chunk.
    PutU32(body, 5);
    const char text[6] = "INFOx";
    body.insert(body.end(), text, text + 5);
    body.push_back(0);  // pad byte
  }
  PutId(body, "data");
  PutU32(body, static_cast<std::uint32_t>(data.size()));
  body.insert(body.end(), data.begin(), data.end());
  std::vector<std::uint8_t> file;
  PutId(file, "RIFF");
  // The RIFF size covers what follows this field, "WAVE" included, but not the 8 bytes before it.
  PutU32(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Interleaved frames: left rises from -0.5 to 0.5 over the clip, right is its mirror.
inline std::vector<float> Ramp(int frames, int channels) {
  std::vector<float> samples;
  for (int frame = 0; frame < frames; ++frame) {
    // Divides by the frame count, so 0.5 itself is not reached: four frames give -0.5, -0.25, 0,
    // 0.25.
    const float value = -0.5f + static_cast<float>(frame) / static_cast<float>(frames);
    samples.push_back(value);
    if (channels == 2) samples.push_back(-value);
  }
  return samples;
}

// A clip holding one value throughout, at the mixer's rate.
inline std::shared_ptr<AudioClip> ConstantClip(std::string name, float value, double seconds, int channels = 1) {
  const auto frames = static_cast<std::size_t>(std::llround(seconds * AudioClip::kSampleRate));
  return std::make_shared<AudioClip>(std::move(name), channels, std::vector<float>(frames * channels, value));
}

// A clip whose frame k holds k / frames (both channels when stereo).
inline std::shared_ptr<AudioClip> IndexClip(std::string name, int frames) {
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int k = 0; k < frames; ++k) samples[k] = static_cast<float>(k) / static_cast<float>(frames);
  return std::make_shared<AudioClip>(std::move(name), 1, std::move(samples));
}

using testsupport::TempFolder;
using testsupport::LogCapture;

}  // namespace engine::test
