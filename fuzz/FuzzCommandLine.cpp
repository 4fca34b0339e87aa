// The command line: arguments are the input split at NUL bytes; any of them either parse into
// options or give an error, never crash.
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLine.hpp"
#include "FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
  const std::string_view text = fuzzing::AsText(data, size);
  std::size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    arguments.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  const juiceyard::ParseResult result = juiceyard::ParseCommandLine(arguments);
  (void)result;
  return 0;
}
