#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "app/BalanceCommand.h"
#include "app/OptionTable.h"

namespace PaperRoute {
namespace {

using Autoplay = Options::Autoplay;

// The returned function follows the convention of every store in these tables: an empty string
// means the value was taken, anything else is the error to report.
OptionStore<Options> StoreAutoplay() {
    return [](Options& o, const OptionArg& arg) {
        // A bare --autoplay counts as "full". A value that is present but matches no mode, even an
        // empty one, ends in the error and leaves o.autoplay as it was.
        if (!arg.hasValue || arg.value == "full")
            o.autoplay = Autoplay::Full;
        else if (arg.value == "passive")
            o.autoplay = Autoplay::Passive;
        else if (arg.value == "human")
            o.autoplay = Autoplay::Human;
        else
            return "--autoplay takes 'full', 'passive' or 'human', got '" + arg.value + "'";
        // Spelled as a std::string because the lambda's return type is deduced: returning "" here
        // would conflict with the std::string of the error branch and not compile.
        return std::string();
    };
}

// "TOP,BOTTOM": two numbers of pixels, neither negative.
OptionStore<Options> StoreSafeArea() {
    return [](Options& o, const OptionArg& arg) {
        const std::size_t comma = arg.value.find(',');
        float top = 0, bottom = 0;
        if (comma == std::string::npos || !ParseNumber(std::string_view(arg.value).substr(0, comma), top) ||
            !ParseNumber(std::string_view(arg.value).substr(comma + 1), bottom) || !(top >= 0) || !(bottom >= 0) ||
            top > 10000 || bottom > 10000)
            return arg.Needs("two pixel counts TOP,BOTTOM from 0 to 10000");
        o.safeArea = std::make_pair(top, bottom);
        return std::string();
    };
}

// Help text only; the accepted words are decided in StoreAutoplay, so a new mode has to be added
// in both places. "full" is accepted there without being described here.
constexpr OptionVariant kAutoplayModes[] = {
    {"=passive", "the built-in player only taps through the screens and never throws"},
    {"=human", "the built-in player plays like a person: it reacts late, misses more\n"
               "the farther it aims, overlooks some attackers and taps only so fast"},
};

const OptionTable<Options>& PlayOptions() {
    static const OptionTable<Options> table{{
        {.name = "--headless",
         .help = "run without a window, one frame per 1/60 s of game time\n"
                 "(nothing is drawn unless --screenshot asks for a picture)",
         .store = SetTrue(&Options::headless)},
        {.name = "--autoplay",
         .argument = Argument::Attached,
         .placeholder = "[=passive|human]",
         .help = "a built-in player taps for you: it throws at the targets in view and\n"
                 "taps through the tutorial and the finish screens",
         .store = StoreAutoplay(),
         .variants = kAutoplayModes},
        {.name = "--skill",
         .argument = Argument::Next,
         .placeholder = "S",
         .needs = "a number from 0 to 1",
         .help = "how well the human player plays, 0 to 1 (default 0.5)",
         .store = Number<float>(&Options::skill, 0.0f, 1.0f)},
        {.name = "--seed",
         .argument = Argument::Next,
         .placeholder = "N",
         .needs = "a whole number",
         .help = "seed the shared random generator (reproducible runs)",
         .store = Number<std::uint32_t>(&Options::seed, 0u, std::numeric_limits<std::uint32_t>::max())},
        {.name = "--data-dir",
         .argument = Argument::Next,
         .placeholder = "DIR",
         .needs = "a directory",
         .help = "where the save store and preferences live\n"
                 "(default $XDG_DATA_HOME/paperroute or ~/.local/share/paperroute)",
         .store = Text(&Options::dataDir)},
        {.name = "--no-save",
         .help = "play on the data folder's progress without saving anything to it\n"
                 "(for when another copy of the game has the folder)",
         .store = SetTrue(&Options::noSave)},
        {.name = "--content",
         .argument = Argument::Next,
         .placeholder = "DIR",
         .needs = "a directory",
         .help = "play the content folder DIR instead of the installed one",
         .store = Text(&Options::contentDir)},
        {.name = "--scene",
         .argument = Argument::Next,
         .placeholder = "NAME",
         .needs = "a scene name",
         .help = "start in scene NAME instead of the boot scene",
         .store = Text(&Options::scene)},
        {.name = "--scene-part",
         .argument = Argument::Next,
         .placeholder = "NAME",
         .needs = "the name of a street part",
         .help = "lay every level's street out of the one part NAME (content/templates/NAME.json)\n"
                 "and the finish: a look at a part alone, without editing a level preset",
         .store = Text(&Options::scenePart)},
        {.name = "--frames",
         .argument = Argument::Next,
         .placeholder = "N",
         .needs = "a number of frames",
         .help = "stop after N frames",
         .store = AtLeast<long>(&Options::frames, 1)},
        {.name = "--levels",
         .argument = Argument::Next,
         .placeholder = "N",
         .needs = "a number of levels",
         .help = "stop once N level scenes have ended (won or lost, then replaced)",
         .store = AtLeast<long>(&Options::levels, 1)},
        {.name = "--input",
         .argument = Argument::Next,
         .placeholder = "FILE",
         .needs = "a file",
         .help = "feed scripted input: lines 'FRAME ACTION ARGS' (key-down KEY, key-up KEY,\n"
                 "pointer-down X Y, pointer-move X Y, pointer-up X Y, tap X Y,\n"
                 "touch-down F X Y, touch-move F X Y, touch-up F X Y); X and Y are\n"
                 "pixels from the bottom left corner of the window (headless: 540 x 960)",
         .store = Text(&Options::inputFile)},
        {.name = "--record",
         .argument = Argument::Next,
         .placeholder = "FILE",
         .needs = "a file",
         .help = "write every input event of the run to FILE in the --input format,\n"
                 "with the seed, the content version and the starting save; --input FILE\n"
                 "replays it (on that save, without touching yours)",
         .store = Text(&Options::record)},
        {.name = "--force-seed",
         .help = "replay a recording with the --seed given, though it was made with another",
         .store = SetTrue(&Options::forceSeed)},
        {.name = "--state-hash",
         .help = "print 'state-hash HEX' at exit: a fingerprint of the progress, the money\n"
                 "and every live object's name and transform, to compare two runs",
         .store = SetTrue(&Options::stateHash)},
        {.name = "--fps",
         .help = "print 'fps mean M median D slowest-second S frames N' at exit: how many\n"
                 "frames a second were run, leaving out the first 60",
         .store = SetTrue(&Options::fps)},
        {.name = "--watch-content",
         .help = "reload the current scene when a file of the content folder is saved",
         .store = SetTrue(&Options::watchContent)},
        {.name = "--level-stats",
         .argument = Argument::Next,
         .placeholder = "FILE",
         .needs = "a file",
         .help = "append one JSON line per level played to FILE (what balance reads)",
         .store = Text(&Options::levelStats)},
        {.name = "--screenshot",
         .argument = Argument::Next,
         .placeholder = "FILE",
         .needs = "a file",
         .help = "write a PNG of the last frame (of --frames N) to FILE; with\n"
                 "--headless it is drawn offscreen at 540 x 960, and with --frames\n"
                 "only that frame is drawn",
         .store = Text(&Options::screenshot)},
        {.name = "--quiet",
         .help = "print only errors (not the game's information lines)",
         .store = [](Options& o, const OptionArg&) {
             o.verbosity = Engine::ConsoleVerbosity::Quiet;
             return std::string();
         }},
        {.name = "--verbose",
         .help = "also print the game's running detail (state changes, streets laid out)",
         .store = [](Options& o, const OptionArg&) {
             o.verbosity = Engine::ConsoleVerbosity::Verbose;
             return std::string();
         }},
        {.name = "--home",
         .help = "open the home screen even with --input or --autoplay (which otherwise\n"
                 "go straight into the level played last)",
         .store = SetTrue(&Options::home)},
        {.name = "--debug-overlay",
         .help = "show the frames per second on the HUD",
         .store = SetTrue(&Options::debugOverlay)},
        {.name = "--safe-area",
         .argument = Argument::Next,
         .placeholder = "TOP,BOTTOM",
         .needs = "two pixel counts TOP,BOTTOM",
         .help = "keep TOP and BOTTOM pixels of the screen free, as a phone's notch and\n"
                 "gesture bar do (the HUD moves clear of them)",
         .store = StoreSafeArea()},
        {.name = "--help", .help = "show this text", .store = SetTrue(&Options::help)},
        {.name = "--version", .help = "print the game's version", .store = SetTrue(&Options::version)},
        {.name = "-h", .store = SetTrue(&Options::help), .unlisted = true},
        // Accepted only to say where it belongs: a reset asked of the game would otherwise
        // read as an unknown option.
        {.name = "--reset",
         .store = [](Options&, const OptionArg&) { return std::string("--reset belongs to the progress command"); },
         .unlisted = true},
    }};
    return table;
}

// The game's own entry for an option the progress command shares: described once, with the
// game's options.
Option<Options> Shared(std::string_view name, bool listed) {
    for (const Option<Options>& o : PlayOptions().options)
        if (o.name == name) {
            // A copy, because the shared table is const and its entry must keep its help for the
            // game's own listing.
            Option<Options> copy = o;
            // Usage prints the game's options in full before those of progress, so keeping the
            // text would repeat it.
            copy.help = {};
            copy.unlisted = !listed;
            return copy;
        }
    // Reached only when a name passed by ProgressOptions is missing from PlayOptions, for example
    // after a rename there. It is a programming error, not bad input, so it is thrown instead of
    // returned as a parse error.
    throw std::logic_error("the game has no option " + std::string(name) + " to share");
}

const OptionTable<Options>& ProgressOptions() {
    static const OptionTable<Options> table{{
        {.name = "--reset", .help = "clear the record first", .store = SetTrue(&Options::reset)},
        Shared("--data-dir", true),
        Shared("--help", false),
        Shared("-h", false),
    }};
    return table;
}

const OptionTable<Options>& NewPartOptions() {
    static const OptionTable<Options> table{{
        Shared("--content", true),
        Shared("--help", false),
        Shared("-h", false),
    }};
    return table;
}

const OptionTable<Options>& CheckOptions() {
    static const OptionTable<Options> table{{
        Shared("--content", true),
        {.name = "--fields",
         .help = "list the fields of every settings class instead: each with its\n"
                 "range, and whether it is required or what it defaults to",
         .store = SetTrue(&Options::listFields)},
        Shared("--quiet", true),
        Shared("--verbose", false),
        Shared("--help", false),
        Shared("-h", false),
    }};
    return table;
}

// "paperroute WORDS", wrapped under its first word.
std::string SynopsisLine(std::string_view lead, std::string_view command, const std::vector<std::string>& words) {
    constexpr std::size_t kWidth = 112;
    // Appended piece by piece: `+` on temporaries draws false array-bounds warnings from
    // GCC 12's optimiser.
    std::string text(lead);
    text += "paperroute";
    if (!command.empty()) {
        text += ' ';
        text += command;
    }
    const std::size_t indent = lead.size() + std::string_view("paperroute ").size();
    std::size_t lineStart = 0;
    for (const std::string& word : words) {
        if (text.size() - lineStart + 1 + word.size() > kWidth) {
            text += "\n";
            lineStart = text.size();
            text.append(indent - 1, ' ');
        }
        text += " " + word;
    }
    return text + "\n";
}

ParseResult ParseArguments(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    if (!args.empty() && args[0] == "progress") {
        o.command = Options::Command::Progress;
        const OptionTable<Options>& table = ProgressOptions();
        result.error = ReadOptions(table, args, 1, o, [&](const std::string& arg) {
                           return "progress takes only " + OptionNames(table) + ", not '" + arg + "'";
                       }).error;
        return result;
    }
    if (!args.empty() && args[0] == "new-part") {
        o.command = Options::Command::NewPart;
        if (args.size() < 2 || args[1].empty() || args[1][0] == '-') {
            result.error = "new-part needs the name of the new street part, as in 'new-part Part_Market'";
            return result;
        }
        o.newPart = args[1];
        const OptionTable<Options>& table = NewPartOptions();
        result.error = ReadOptions(table, args, 2, o, [&](const std::string& arg) {
                           return "new-part takes only " + OptionNames(table) + ", not '" + arg + "'";
                       }).error;
        return result;
    }
    if (!args.empty() && args[0] == "check") {
        o.command = Options::Command::Check;
        const OptionTable<Options>& table = CheckOptions();
        result.error = ReadOptions(table, args, 1, o, [&](const std::string& arg) {
                           return "check takes only " + OptionNames(table) + ", not '" + arg + "'";
                       }).error;
        return result;
    }
    const OptionsRead read =
        ReadOptions(PlayOptions(), args, 0, o, [](const std::string& arg) { return "unknown option '" + arg + "'"; });
    result.error = read.error;
    // A skill given to the perfect player would be silently ignored.
    if (result.error.empty() && read.Given("--skill") && o.autoplay != Autoplay::Human)
        result.error = "--skill belongs to --autoplay=human";
    return result;
}

}  // namespace

std::string Usage() {
    std::string text = SynopsisLine("usage: ", "progress", SynopsisWords(ProgressOptions()));
    text += SynopsisLine("       ", "check", SynopsisWords(CheckOptions()));
    text += SynopsisLine("       ", "new-part NAME", SynopsisWords(NewPartOptions()));
    text += SynopsisLine("       ", "balance", SynopsisWords(BalanceOptions()));
    text += SynopsisLine("       ", "", SynopsisWords(PlayOptions()));
    text += OptionsHelp(PlayOptions(), 2);
    text += UsageEntry(2, "progress", "print the progression record as JSON");
    text += OptionsHelp(ProgressOptions(), 4);
    text += UsageEntry(2, "check", "load every scene, template and settings asset; list every problem");
    text += OptionsHelp(CheckOptions(), 4);
    text += UsageEntry(2, "new-part NAME",
                       "write content/templates/NAME.json, a street part on the shared ground\n"
                       "(StreetPart), to fill in; see it with --scene-part NAME");
    text += OptionsHelp(NewPartOptions(), 4);
    text += UsageEntry(2, "balance",
                       "play every seed headless with the human player and write\n"
                       "DIR/balance.json and DIR/balance.html");
    text += OptionsHelp(BalanceOptions(), 4);
    return text;
}

int BadArguments(const std::string& line, std::string_view command) {
    const std::string lead = command.empty() ? std::string("paperroute") : "paperroute " + std::string(command);
    std::fprintf(stderr, "error: %s\nusage: %s [OPTION]...  ('paperroute --help' lists them)\n", line.c_str(), lead.c_str());
    return kExitUsage;
}

namespace {

template <class Target>
CommandOptions Described(std::string_view command, std::string_view summary, const OptionTable<Target>& table) {
    CommandOptions out{command, summary, SynopsisWords(table), OptionsHelp(table, 0), {}};
    for (const Option<Target>& o : table.options) {
        if (o.unlisted) continue;
        const bool next = o.argument == Argument::Next;
        out.options.push_back({std::string(o.name), next ? std::string(o.placeholder) : std::string(), std::string(o.help),
                               o.argument == Argument::Attached});
        for (const OptionVariant& v : o.variants)
            out.options.push_back({std::string(o.name) + std::string(v.suffix), {}, std::string(v.help), false});
    }
    return out;
}

}  // namespace

std::vector<CommandOptions> AllCommands() {
    return {Described("", "play the game", PlayOptions()),
            Described("progress", "print the progression record as JSON", ProgressOptions()),
            Described("check", "load every scene, template and settings asset and list every problem", CheckOptions()),
            Described("balance",
                      "play every seed headless with the human player and write DIR/balance.json and DIR/balance.html",
                      BalanceOptions())};
}

const char* Version() { return PAPERROUTE_VERSION; }

namespace {

// %XX and '+' of a query-string part decoded; a broken escape is kept as it stands.
std::string DecodeQueryPart(std::string_view part) {
    std::string text;
    for (std::size_t i = 0; i < part.size(); ++i) {
        unsigned value = 0;
        const std::string_view digits = part.substr(i + 1, part[i] == '%' ? 2 : 0);
        if (part[i] == '+') {
            text += ' ';
        } else if (digits.size() == 2 &&
                   std::from_chars(digits.data(), digits.data() + 2, value, 16).ptr == digits.data() + 2) {
            text += static_cast<char>(value);
            i += 2;
        } else {
            text += part[i];
        }
    }
    return text;
}

}  // namespace

ParseResult ParseQueryString(std::string_view query) {
    static constexpr std::string_view kPageOptions[] = {"autoplay", "skill", "seed", "scene",      "frames",
                                                        "levels",   "fps",   "reset", "state-hash", "verbose", "quiet"};
    ParseResult result;
    std::vector<std::string> args;
    bool progress = false;
    std::string analytics;
    while (!query.empty()) {
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view part = query.substr(0, end);
        query.remove_prefix(std::min(end + 1, query.size()));
        if (part.empty()) continue;
        const std::size_t equals = part.find('=');
        const std::string name = DecodeQueryPart(part.substr(0, equals));
        const bool hasValue = equals != std::string_view::npos;
        const std::string value = hasValue ? DecodeQueryPart(part.substr(equals + 1)) : std::string();
        // The progress command, as "paperroute progress [--reset]".
        if (name == "progress" && !hasValue) {
            progress = true;
            continue;
        }
        if (name == "analytics") {
            if (value.empty()) return ParseResult{{}, "analytics needs a URL"};
            analytics = value;
            continue;
        }
        if (std::find(std::begin(kPageOptions), std::end(kPageOptions), name) == std::end(kPageOptions))
            return ParseResult{{}, "unknown query option '" + name + "'"};
        const std::string option = "--" + name;
        const auto entry = std::find_if(PlayOptions().options.begin(), PlayOptions().options.end(),
                                        [&](const Option<Options>& o) { return o.name == option; });
        // A value goes where the option's own form puts it: after '=' or as the next word.
        if (entry->argument == Argument::Attached && hasValue) {
            args.push_back(option + "=" + value);
        } else {
            args.push_back(option);
            if (hasValue) args.push_back(value);
        }
    }
    if (progress) args.insert(args.begin(), "progress");
    result = ParseCommandLine(args);
    result.options.analyticsEndpoint = analytics;
    return result;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result = ParseArguments(args);
    // The error quotes what was given: control bytes are shown escaped, so the line stays
    // one line and writes nothing raw to the terminal.
    std::string line;
    for (const char c : result.error) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below as
        // control bytes; the cast keeps UTF-8 text in the message intact.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            // Backslash, x, two hex digits and the terminator: a newline becomes \x0a. Two digits
            // are enough because no byte above 0x7f gets here.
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
