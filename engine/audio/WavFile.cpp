#include "engine/audio/WavFile.hpp"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

struct WavFormat {
  std::uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bitsPerSample = 0;
};

std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool HasId(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

std::string IdText(const std::uint8_t* p) {
  std::string id(reinterpret_cast<const char*>(p), 4);
  for (char& c : id) {
    if (c < 32 || c > 126) c = '?';
  }
  return id;
}

std::optional<WavFormat> ParseFormat(std::span<const std::uint8_t> chunk, std::string& error) {
  if (chunk.size() < 16) {
    error = "fmt chunk is too short (" + std::to_string(chunk.size()) + " bytes)";
    return std::nullopt;
  }
  WavFormat format;
  format.tag = ReadU16(&chunk[0]);
  format.channels = ReadU16(&chunk[2]);
  format.sampleRate = static_cast<int>(std::min<std::uint32_t>(ReadU32(&chunk[4]), 1u << 30));
  format.blockAlign = ReadU16(&chunk[12]);
  format.bitsPerSample = ReadU16(&chunk[14]);
  // Extensible files carry the real format in the first two bytes of their sub-format GUID.
  if (format.tag == kFormatExtensible) {
    if (chunk.size() < 40) {
      error = "extensible fmt chunk is too short (" + std::to_string(chunk.size()) + " bytes)";
      return std::nullopt;
    }
    format.tag = ReadU16(&chunk[24]);
  }
  return format;
}

bool CheckFormat(const WavFormat& format, std::string& error) {
  if (format.tag != kFormatPcm && format.tag != kFormatFloat) {
    error = "unsupported sample format " + std::to_string(format.tag) + " (PCM or float only)";
    return false;
  }
  const int bits = format.bitsPerSample;
  const bool intOk = format.tag == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool floatOk = format.tag == kFormatFloat && (bits == 32 || bits == 64);
  if (!intOk && !floatOk) {
    error = "unsupported " + std::string(format.tag == kFormatPcm ? "PCM" : "float") + " sample size of " +
            std::to_string(bits) + " bits";
    return false;
  }
  if (format.channels != 1 && format.channels != 2) {
    error = std::to_string(format.channels) + " channels (mono or stereo only)";
    return false;
  }
  if (format.sampleRate < 1000 || format.sampleRate > 768000) {
    error = "sample rate " + std::to_string(format.sampleRate) + " Hz is out of range";
    return false;
  }
  if (format.blockAlign != format.channels * bits / 8) {
    error = "block size " + std::to_string(format.blockAlign) + " does not match " +
            std::to_string(format.channels) + " channels of " + std::to_string(bits) + " bits";
    return false;
  }
  return true;
}

float DecodeSample(const std::uint8_t* p, const WavFormat& format) {
  if (format.tag == kFormatFloat) {
    if (format.bitsPerSample == 32) {
      float value;
      std::memcpy(&value, p, sizeof value);
      return std::isfinite(value) ? value : 0.0f;
    }
    double value;
    std::memcpy(&value, p, sizeof value);
    return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
  }
  switch (format.bitsPerSample) {
    case 8:
      return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<std::int16_t>(ReadU16(p))) / 32768.0f;
    case 24: {
      // Shift into the top of a 32-bit word so the sign extends.
      const auto raw = static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 8) |
                                                 (static_cast<std::uint32_t>(p[1]) << 16) |
                                                 (static_cast<std::uint32_t>(p[2]) << 24));
      return static_cast<float>(raw >> 8) / 8388608.0f;
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(ReadU32(p))) / 2147483648.0f;
  }
}

std::vector<float> DecodeSamples(std::span<const std::uint8_t> data, const WavFormat& format) {
  const std::size_t bytesPerSample = static_cast<std::size_t>(format.bitsPerSample / 8);
  const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(format.channels);
  const std::size_t frames = data.size() / frameBytes;
  std::vector<float> samples(frames * static_cast<std::size_t>(format.channels));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = DecodeSample(&data[i * bytesPerSample], format);
  return samples;
}

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name, std::string& error) {
  if (bytes.size() < 12 || !HasId(&bytes[0], "RIFF") || !HasId(&bytes[8], "WAVE")) {
    error = bytes.size() < 12 ? "not a WAV file (only " + std::to_string(bytes.size()) + " bytes)"
                              : "not a WAV file (no RIFF/WAVE header)";
    return nullptr;
  }
  std::optional<WavFormat> format;
  std::optional<std::span<const std::uint8_t>> data;
  std::size_t offset = 12;
  while (offset + 8 <= bytes.size() && !(format && data)) {
    const std::uint8_t* header = &bytes[offset];
    const std::size_t size = ReadU32(header + 4);
    const std::size_t available = bytes.size() - offset - 8;
    if (size > available) {
      error = "chunk \"" + IdText(header) + "\" at byte " + std::to_string(offset) + " is truncated (declares " +
              std::to_string(size) + " bytes, " + std::to_string(available) + " present)";
      return nullptr;
    }
    const auto body = bytes.subspan(offset + 8, size);
    if (HasId(header, "fmt ")) {
      format = ParseFormat(body, error);
      if (!format) return nullptr;
    } else if (HasId(header, "data")) {
      data = body;
    }
    // Chunks are padded to an even size.
    offset += 8 + size + (size & 1);
  }
  if (!(format && data) && offset < bytes.size() && offset + 8 > bytes.size()) {
    error = "chunk header at byte " + std::to_string(offset) + " is truncated";
    return nullptr;
  }
  if (!format) {
    error = "no fmt chunk";
    return nullptr;
  }
  if (!data) {
    error = "no data chunk";
    return nullptr;
  }
  if (!CheckFormat(*format, error)) return nullptr;
  const std::vector<float> samples = DecodeSamples(*data, *format);
  return AudioClip::FromSamples(std::move(name), format->channels, format->sampleRate, samples);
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
  if (!clip) error = path.string() + ": " + what;
  return clip;
}

std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path, std::string& error) {
  return LoadWav(path, path.stem().string(), error);
}

}  // namespace engine
