// The preference store's file: any prefs.json either loads or is moved aside, never crashes.
#include <filesystem>

#include "FuzzSupport.hpp"
#include "engine/platform/PreferenceStore.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = fuzzing::ScratchFolder() / "data";
  std::error_code code;
  std::filesystem::remove_all(folder, code);
  fuzzing::WriteFile(folder / "prefs.json", fuzzing::AsText(data, size));
  engine::PreferenceStore store(folder);
  (void)store.GetString("Brixo_Profile_1");
  return 0;
}
