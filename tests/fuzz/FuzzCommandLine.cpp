// The command line: NUL-separated arguments are parsed into options or one error line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    const PaperRoute::ParseResult result = PaperRoute::ParseCommandLine(args);
    if (!result.error.empty()) {
        if (result.error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    // What the game would then rely on: no empty names standing for "the default".
    const PaperRoute::Options& o = result.options;
    if (o.frames && *o.frames < 1) __builtin_trap();
    if (o.levels && *o.levels < 1) __builtin_trap();
    return 0;
}
