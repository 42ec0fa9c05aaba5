#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace PaperRoute {

// What the player or a test asked for on the command line.
struct Options {
    enum class Command { Play, Progress, NewPart, Check };
    Command command = Command::Play;
    bool reset = false;  // progress --reset
    bool listFields = false;  // check --fields
    Engine::ConsoleVerbosity verbosity = Engine::ConsoleVerbosity::Normal;
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<std::uint32_t> seed;
    std::filesystem::path dataDir;   // empty: the user's data directory
    bool noSave = false;             // read the data folder's progress, write nothing there
    bool forceSeed = false;          // --seed may differ from a replayed recording's
    std::filesystem::path contentDir;  // empty: the installed content
    std::string scene;               // empty: the boot scene
    // Every level's street is this one part and the finish (a designer's preview); empty: as
    // the presets and the levels passed say.
    std::string scenePart;
    std::string newPart;             // new-part: the name of the street part to write
    std::optional<long> frames;
    // Stop once this many level scenes have ended (finished and replaced by the next).
    std::optional<long> levels;
    enum class Autoplay { Off, Full, Passive, Human };
    // Full: the built-in player aims and throws. Passive: it only taps through the
    // tutorial and the finish screens, so a level can be watched or lost on purpose.
    // Human: as Full, with a person's reaction time, aim, oversights and tap rate.
    Autoplay autoplay = Autoplay::Off;
    float skill = 0.5f;  // of the Human player, 0..1
    std::filesystem::path record;  // empty: none; else every input event is written there
    bool stateHash = false;        // print the end state's fingerprint at exit
    bool fps = false;              // print the frames drawn per second at exit
    bool watchContent = false;     // reload the scene when a content file is saved
    // One JSON line per level played (for the balance report); empty: none.
    std::filesystem::path levelStats;
    std::filesystem::path inputFile;
    std::filesystem::path screenshot;  // empty: none; else a PNG written after the last frame
    // Open the home screen even when the run would go straight into play (--input,
    // --autoplay): a scripted walk through the menus.
    bool home = false;
    bool debugOverlay = false;  // the frame-rate label on the HUD
    // Pixels the screen keeps for itself at the top and the bottom, as a phone's notch and
    // gesture bar do; unset: none.
    std::optional<std::pair<float, float>> safeArea;
    // The browser's ?analytics=URL: where its analytics events are posted. Empty: nowhere.
    std::string analyticsEndpoint;
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: one line saying what is wrong
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
// The browser page's query string ("autoplay&seed=1&levels=2&state-hash", without the '?')
// read as the game's options of the same names: a flag as the flag, NAME=VALUE as the option
// with its value. Only the options that make sense in a page are taken (autoplay, skill,
// seed, scene, frames, levels, state-hash, fps, verbose, quiet, analytics=URL, and progress with or without
// reset for the progress command); any other name is an error, as an unknown option is on
// the command line.
ParseResult ParseQueryString(std::string_view query);
// The synopsis of every command and every option with its help, for --help.
std::string Usage();
// Prints "error: LINE" and one usage line for `command` (empty: the game) to stderr, which
// points at --help for the rest; returns the exit status of bad arguments, 2.
int BadArguments(const std::string& line, std::string_view command = {});

// The exit statuses every command keeps to, as the manual page lists them.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitProblems = 1;  // a run that found problems (check, a scene that cannot be played)
inline constexpr int kExitUsage = 2;     // bad arguments, or content or an input file that is not there

// Every command's options, for the manual page and the shell completion.
struct CommandOptions {
    std::string_view command;  // empty: the game itself
    std::string_view summary;
    std::vector<std::string> synopsis;
    std::string help;  // the options' usage entries, as --help shows them
    struct Entry {
        std::string name;
        std::string placeholder;  // empty: a flag
        std::string help;
        bool attached = false;  // the value only after '=' ("--autoplay=human")
    };
    std::vector<Entry> options;
};
std::vector<CommandOptions> AllCommands();
// The game's version, as the build names it ("0.5.0").
const char* Version();

}  // namespace PaperRoute
