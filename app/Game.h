#pragma once

#include "app/CommandLine.h"

namespace PaperRoute {

// Plays the game as the options say and returns the process exit status:
// 0 success, 1 the content or start scene could not be used, 2 bad input.
int RunGame(const Options& options);

}  // namespace PaperRoute
