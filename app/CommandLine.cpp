#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>

namespace PaperRoute {
namespace {

template <class T>
bool ParseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

const char* Usage() {
    return "usage: paperroute progress [--reset] [--data-dir DIR]\n"
           "       paperroute check [--content DIR]\n"
           "       paperroute balance [--seeds A-B] [--levels N] [--skill S[,S...]] [--jobs N] [--content DIR] --out DIR\n"
           "       paperroute [--headless] [--autoplay[=passive|human]] [--skill S] [--seed N] [--data-dir DIR]\n"
           "                  [--content DIR] [--scene NAME] [--frames N] [--levels N] [--input FILE]\n"
           "                  [--record FILE] [--state-hash] [--fps] [--watch-content] [--screenshot FILE]\n"
           "                  [--help] [--version]\n"
           "  --headless      run without a window, one frame per 1/60 s of game time\n"
           "                  (nothing is drawn unless --screenshot asks for a picture)\n"
           "  --autoplay      a built-in player taps for you: it throws at the targets in view and\n"
           "                  taps through the tutorial and the finish screens\n"
           "  --autoplay=passive\n"
           "                  the built-in player only taps through the screens and never throws\n"
           "  --autoplay=human\n"
           "                  the built-in player plays like a person: it reacts late, misses more\n"
           "                  the farther it aims, overlooks some attackers and taps only so fast\n"
           "  --skill S       how well the human player plays, 0 to 1 (default 0.5)\n"
           "  --seed N        seed the shared random generator (reproducible runs)\n"
           "  --data-dir DIR  where the save store and preferences live\n"
           "                  (default $XDG_DATA_HOME/paperroute or ~/.local/share/paperroute)\n"
           "  --content DIR   play the content folder DIR instead of the installed one\n"
           "  --scene NAME    start in scene NAME instead of the boot scene\n"
           "  --frames N      stop after N frames\n"
           "  --levels N      stop once N level scenes have ended (won or lost, then replaced)\n"
           "  --input FILE    feed scripted input: lines 'FRAME ACTION ARGS' (key-down KEY, key-up KEY,\n"
           "                  pointer-down X Y, pointer-move X Y, pointer-up X Y, tap X Y,\n"
           "                  touch-down F X Y, touch-move F X Y, touch-up F X Y)\n"
           "  --record FILE   write every input event of the run to FILE in the --input format,\n"
           "                  with the seed, the content version and the starting save; --input FILE\n"
           "                  replays it (on that save, without touching yours)\n"
           "  --state-hash    print 'state-hash HEX' at exit: a fingerprint of the progress, the money\n"
           "                  and every live object's name and transform, to compare two runs\n"
           "  --fps           print 'fps mean M median D slowest-second S frames N' at exit: how many\n"
           "                  frames a second were run, leaving out the first 60\n"
           "  --watch-content reload the current scene when a file of the content folder is saved\n"
           "  --level-stats FILE\n"
           "                  append one JSON line per level played to FILE (what balance reads)\n"
           "  --screenshot FILE\n"
           "                  write a PNG of the last frame (of --frames N) to FILE; with\n"
           "                  --headless it is drawn offscreen at 540 x 960\n"
           "  --help          show this text\n"
           "  --version       print the game's version\n"
           "  progress        print the progression record as JSON; --reset clears it first\n"
           "  check           load every scene, template and settings asset; list every problem\n"
           "  balance         play every seed headless with the human player and write\n"
           "                  DIR/balance.json and DIR/balance.html: --seeds A-B (default 1-20),\n"
           "                  --levels N level endings per seed (default 12), --skill S,S,...\n"
           "                  (default 0.5), --jobs N processes at once (default one per core)\n";
}

const char* Version() { return PAPERROUTE_VERSION; }

namespace {

ParseResult ParseArguments(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    std::size_t first = 0;
    bool skillGiven = false;
    if (!args.empty() && args[0] == "progress") {
        o.command = Options::Command::Progress;
        first = 1;
    }
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (o.command == Options::Command::Progress && arg != "--reset" && arg != "--data-dir" && arg != "--help" &&
            arg != "-h") {
            result.error = "progress takes only --reset and --data-dir, not '" + arg + "'";
            return result;
        }
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                result.error = arg + " needs " + what;
                return nullptr;
            }
            // An empty value would quietly mean the default (the boot scene, the installed
            // content, the user's data directory).
            if (args[i + 1].empty()) {
                result.error = arg + " needs " + what + ", not an empty string";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--reset") {
            if (o.command != Options::Command::Progress) return {o, "--reset belongs to the progress command"};
            o.reset = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--seed") {
            const std::string* v = value("a whole number");
            if (!v) return result;
            std::uint32_t seed = 0;
            if (!ParseWhole(*v, seed)) return {o, "--seed needs a whole number from 0 to 4294967295, got '" + *v + "'"};
            o.seed = seed;
        } else if (arg == "--data-dir") {
            const std::string* v = value("a directory");
            if (!v) return result;
            o.dataDir = *v;
        } else if (arg == "--content") {
            const std::string* v = value("a directory");
            if (!v) return result;
            o.contentDir = *v;
        } else if (arg == "--scene") {
            const std::string* v = value("a scene name");
            if (!v) return result;
            o.scene = *v;
        } else if (arg == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return result;
            long frames = 0;
            if (!ParseWhole(*v, frames) || frames < 1) return {o, "--frames needs a whole number of at least 1, got '" + *v + "'"};
            o.frames = frames;
        } else if (arg == "--levels") {
            const std::string* v = value("a number of levels");
            if (!v) return result;
            long levels = 0;
            if (!ParseWhole(*v, levels) || levels < 1) return {o, "--levels needs a whole number of at least 1, got '" + *v + "'"};
            o.levels = levels;
        } else if (arg == "--autoplay") {
            o.autoplay = Options::Autoplay::Full;
        } else if (arg.rfind("--autoplay=", 0) == 0) {
            const std::string mode = arg.substr(std::string("--autoplay=").size());
            if (mode == "passive")
                o.autoplay = Options::Autoplay::Passive;
            else if (mode == "human")
                o.autoplay = Options::Autoplay::Human;
            else if (mode == "full")
                o.autoplay = Options::Autoplay::Full;
            else
                return {o, "--autoplay takes 'full', 'passive' or 'human', got '" + mode + "'"};
        } else if (arg == "--skill") {
            const std::string* v = value("a number from 0 to 1");
            if (!v) return result;
            float skill = 0;
            if (!ParseWhole(*v, skill) || !(skill >= 0 && skill <= 1))
                return {o, "--skill needs a number from 0 to 1, got '" + *v + "'"};
            o.skill = skill;
            skillGiven = true;
        } else if (arg == "--record") {
            const std::string* v = value("a file");
            if (!v) return result;
            o.record = *v;
        } else if (arg == "--level-stats") {
            const std::string* v = value("a file");
            if (!v) return result;
            o.levelStats = *v;
        } else if (arg == "--state-hash") {
            o.stateHash = true;
        } else if (arg == "--fps") {
            o.fps = true;
        } else if (arg == "--watch-content") {
            o.watchContent = true;
        } else if (arg == "--input") {
            const std::string* v = value("a file");
            if (!v) return result;
            o.inputFile = *v;
        } else if (arg == "--screenshot") {
            const std::string* v = value("a file");
            if (!v) return result;
            o.screenshot = *v;
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    // A skill given to the perfect player would be silently ignored.
    if (skillGiven && o.autoplay != Options::Autoplay::Human) result.error = "--skill belongs to --autoplay=human";
    return result;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result = ParseArguments(args);
    // The error quotes what was given: control bytes are shown escaped, so the line stays
    // one line and writes nothing raw to the terminal.
    std::string line;
    for (const char c : result.error) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            line += escaped;
        } else {
            line += c;
        }
    }
    result.error = std::move(line);
    return result;
}

}  // namespace PaperRoute
