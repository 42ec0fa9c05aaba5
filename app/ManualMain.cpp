// Writes the manual page or the bash completion to a file, for the build:
//   paperroute_manual man|bash-completion FILE
#include <cstdio>
#include <fstream>
#include <string_view>

#include "app/Manual.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: paperroute_manual man|bash-completion FILE\n", stderr);
        return 2;
    }
    const std::string_view what = argv[1];
    if (what != "man" && what != "bash-completion") {
        std::fprintf(stderr, "error: unknown kind '%s'\n", argv[1]);
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << (what == "man" ? PaperRoute::ManualPage() : PaperRoute::BashCompletion());
    out.close();
    if (!out) {
        std::fprintf(stderr, "error: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
