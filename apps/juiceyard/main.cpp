#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.hpp"
#include "GameApp.hpp"
#include "GameServices.hpp"

int main(int argc, char** argv) {
  // Static, so main holds nothing to clean up around RunGame: the browser build's loop unwinds
  // through main, and a clean-up there would hand RunGame's still-used stack frame back.
  static const juiceyard::ParseResult parsed =
      juiceyard::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "juiceyard: %s\n\n%s", parsed.error.c_str(), juiceyard::UsageText().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(juiceyard::UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::puts(juiceyard::VersionText().c_str());
    return 0;
  }
  juiceyard::RegisterAllTypes();
  if (parsed.options.checkScenes) return juiceyard::RunCheckScenes(parsed.options);
  if (parsed.options.describeComponents) return juiceyard::RunDescribeComponents();
  return juiceyard::RunGame(parsed.options);
}
