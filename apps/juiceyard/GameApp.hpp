#pragma once
// Runs the game for the command line: the scene check, or a play session headless or in a
// window, ending with the orderly-exit save, the scene dump and the screenshot.
#include "CommandLine.hpp"

namespace juiceyard {

int RunCheckScenes(const Options& options);
// The component guide on standard output.
int RunDescribeComponents();
int RunGame(const Options& options);

}  // namespace juiceyard
