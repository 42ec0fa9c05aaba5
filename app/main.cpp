#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "app/BalanceCommand.h"
#include "app/CheckCommand.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/NewPartCommand.h"
#include "app/ProgressCommand.h"
#include "engine/core/Log.h"

namespace {

int Run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "balance") return PaperRoute::RunBalanceCommand(args, argv[0]);
    const PaperRoute::ParseResult parsed = PaperRoute::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        const bool sub = !args.empty() && (args[0] == "progress" || args[0] == "check" || args[0] == "new-part");
        return PaperRoute::BadArguments(parsed.error, sub ? args[0] : std::string());
    }
    Engine::Log::SetConsoleVerbosity(parsed.options.verbosity);
    if (parsed.options.help) {
        std::fputs(PaperRoute::Usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("paperroute %s\n", PaperRoute::Version());
        return 0;
    }
    if (parsed.options.command == PaperRoute::Options::Command::NewPart) return PaperRoute::RunNewPartCommand(parsed.options);
    if (parsed.options.command == PaperRoute::Options::Command::Check) return PaperRoute::RunCheckCommand(parsed.options);
    if (parsed.options.command == PaperRoute::Options::Command::Progress) {
        std::string record;
        const int status = PaperRoute::RunProgressCommand(parsed.options.dataDir, parsed.options.reset, record,
                                                             PaperRoute::ContentDirectory(parsed.options));
        std::fputs(record.c_str(), stdout);
        return status;
    }
    return PaperRoute::RunGame(parsed.options);
}

}  // namespace

// Whatever escapes the game ends it with one line and a failed status, never with the
// runtime's abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("error: out of memory\n", stderr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
    }
    // Reached only after a handler has run, since a normal finish returns from inside the try.
    return 1;
}
