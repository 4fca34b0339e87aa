// WAV files: any bytes either decode into a clip or fail with a message, never crash.
#include <cstdlib>
#include <span>
#include <string>

#include "FuzzSupport.hpp"
#include "engine/audio/WavFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto clip = engine::DecodeWav(std::span<const std::uint8_t>(data, size), "fuzz", error);
  if (!clip && error.empty()) std::abort();
  return 0;
}
