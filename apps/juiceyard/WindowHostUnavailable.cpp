/*
 * Provides the WindowHost factory for builds without windows, which always fails.
 */
#include "WindowHost.hpp"

namespace juiceyard {

std::unique_ptr<WindowHost> WindowHost::Create(const Options&, std::string& why) {
  why = "this build has no window support";
  return nullptr;
}

}  // namespace juiceyard
