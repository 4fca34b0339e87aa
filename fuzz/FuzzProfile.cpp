// The stored profile document: any text either reads as a profile or is refused with a reason,
// and a profile that reads comes back unchanged from its own saved form.
#include <cstdlib>
#include <string>

#include "FuzzSupport.hpp"
#include "game/foundation/Profile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzzing::AsText(data, size));
  std::string why;
  const std::optional<game::Profile> profile = game::Profile::FromJson(text, &why);
  if (!profile) {
    if (why.empty()) std::abort();
    return 0;
  }
  const std::string saved = profile->GetJson();
  const std::optional<game::Profile> reread = game::Profile::FromJson(saved, &why);
  if (!reread || reread->GetJson() != saved) std::abort();
  return 0;
}
