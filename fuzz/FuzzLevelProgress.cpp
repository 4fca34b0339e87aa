// The stored record of the level in progress: any text either reads as a record or is refused
// with a reason, and a record that reads comes back unchanged from its own saved form.
#include <cstdlib>
#include <string>

#include "FuzzSupport.hpp"
#include "game/foundation/LevelProgress.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzzing::AsText(data, size));
  std::string why;
  const std::optional<game::LevelProgress::Record> record = game::LevelProgress::FromJson(text, &why);
  if (!record) {
    if (why.empty()) std::abort();
    return 0;
  }
  const std::string saved = game::LevelProgress::ToJson(*record);
  const std::optional<game::LevelProgress::Record> reread = game::LevelProgress::FromJson(saved, &why);
  if (!reread || game::LevelProgress::ToJson(*reread) != saved) std::abort();
  return 0;
}
