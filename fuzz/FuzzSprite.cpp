// PNG sprites: any file either opens as a sprite whose pixels decode, or is refused with a
// message, never crashes.
#include <cstdlib>
#include <string>

#include "FuzzSupport.hpp"
#include "engine/ui/Sprite.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzzing::ScratchFolder() / "sprite.png";
  fuzzing::WriteFile(file, fuzzing::AsText(data, size));
  std::string error;
  const auto sprite = engine::Sprite::Open("fuzz", file, error);
  if (!sprite) {
    if (error.empty()) std::abort();
    return 0;
  }
  (void)sprite->HasPixels();
  return 0;
}
