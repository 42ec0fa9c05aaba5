#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const PaperRoute::ParseResult parsed = PaperRoute::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "error: %s\n%s", parsed.error.c_str(), PaperRoute::Usage());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(PaperRoute::Usage(), stdout);
        return 0;
    }
    return PaperRoute::RunGame(parsed.options);
}
