#pragma once

#include <string>

namespace PaperRoute {

// The manual page (section 6, roff) and the bash completion, both written from the option
// tables the parser reads, so neither can list an option the game does not take or miss
// one it does. The build writes them (paperroute_manual) and the package installs them.
std::string ManualPage();
std::string BashCompletion();

}  // namespace PaperRoute
