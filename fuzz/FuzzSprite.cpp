// PNG sprites: any file either opens as a sprite whose pixels decode, or is refused with a
// message, never crashes.
#include <cstdlib>
#include <string>

#include "FuzzSupport.hpp"
#include "engine/ui/Sprite.hpp"

// When a header's sizes overflow, stb asks malloc for more than any machine has and copes with
// the null it gets from the C library; ASan would stop the run there instead of returning null.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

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
