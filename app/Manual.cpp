#include "app/Manual.h"

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

namespace PaperRoute {
namespace {

// Text as roff shows it: backslashes doubled, dashes as minus signs (so --seed can be
// searched for and copied), and a line that would start with a control character kept as
// text.
std::string Roff(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

// The help lines of an option as one paragraph.
std::string Paragraph(std::string_view help) {
    std::string out;
    for (const char c : help) out += c == '\n' ? ' ' : c;
    return out;
}

std::string OptionItem(const CommandOptions::Entry& entry) {
    std::ostringstream text;
    text << ".TP\n\\fB" << Roff(entry.name) << "\\fR";
    if (!entry.placeholder.empty()) text << " \\fI" << Roff(entry.placeholder) << "\\fR";
    text << "\n" << Roff(entry.help.empty() ? "as for the game itself (above)" : Paragraph(entry.help)) << "\n";
    return text.str();
}

std::string Synopsis(const CommandOptions& command) {
    std::ostringstream text;
    text << ".SY paperroute\n";
    if (!command.command.empty()) text << Roff(command.command) << "\n";
    for (const std::string& word : command.synopsis) text << Roff(word) << "\n";
    text << ".YS\n";
    return text.str();
}

}  // namespace

std::string ManualPage() {
    const std::vector<CommandOptions> commands = AllCommands();
    std::string page = ".\\\" Written by paperroute_manual from the game's option tables; do not edit.\n";
    page += ".TH PAPERROUTE 6 \"\" \"paperroute " + Roff(Version()) + "\" \"Games\"\n";
    page += ".SH NAME\npaperroute \\- one\\-finger 3D action game: throw newspapers from a bike\n";
    page += ".SH SYNOPSIS\n";
    for (const CommandOptions& command : commands) page += Synopsis(command);
    page += ".SH DESCRIPTION\n"
            "A paper carrier rolls down a street; tap (click) to throw a newspaper at the point under\n"
            "the finger: at targets, windows and crates, and at the residents and dogs that chase the\n"
            "rider.\n"
            "Without a command the game opens its window at the boot scene, which continues at the\n"
            "level played last.\n"
            "The commands below check the content, measure how players fare and print the progress.\n";
    for (const CommandOptions& command : commands) {
        if (command.command.empty()) {
            page += ".SH OPTIONS\n";
        } else {
            page += ".SH \"" + Roff("paperroute " + std::string(command.command)) + "\"\n" + Roff(command.summary) + ".\n";
        }
        for (const CommandOptions::Entry& entry : command.options) page += OptionItem(entry);
    }
    page += ".PP\nEvery option that takes a value takes it as the next argument or after\n"
            "\\(oq=\\(cq: \\fB\\-\\-seed 7\\fR and \\fB\\-\\-seed=7\\fR are the same.\n";
    page += ".SH \"EXIT STATUS\"\n"
            ".TP\n" + std::to_string(kExitSuccess) + "\nsuccess\n"
            ".TP\n" + std::to_string(kExitProblems) + "\n"
            "a run that found problems: \\fBcheck\\fR listed some, or the game could not play a scene\n"
            "(an unknown or broken scene, a window that cannot open, a file that cannot be written)\n"
            ".TP\n" + std::to_string(kExitUsage) + "\n"
            "a usage error, or input that is not there: an unknown option or a bad value, a content\n"
            "folder or an input file that is missing\n";
    page += ".SH FILES\n"
            ".TP\n\\fI$XDG_DATA_HOME/paperroute\\fR (else \\fI\\(ti/.local/share/paperroute\\fR)\n"
            "the progress and preferences (\\fIsave.db\\fR, \\fIpreferences.db\\fR) and the analytics log;\n"
            "\\fB\\-\\-data\\-dir\\fR uses another folder\n"
            ".TP\n\\fI/usr/share/paperroute/content\\fR\n"
            "the scenes, templates and settings the game plays; \\fB\\-\\-content\\fR plays another copy\n";
    page += ".SH ENVIRONMENT\n"
            ".TP\n\\fBSDL_VIDEODRIVER\\fR=\\fIoffscreen\\fR\n"
            "with \\fB\\-\\-headless\\fR and \\fB\\-\\-screenshot\\fR, draws without a display\n";
    page += ".SH EXAMPLES\n"
            ".EX\n"
            "paperroute \\-\\-headless \\-\\-autoplay \\-\\-levels 3\n"
            "paperroute check \\-\\-content my\\-content\n"
            "paperroute balance \\-\\-seeds 1\\-20 \\-\\-levels 12 \\-\\-out balance\n"
            ".EE\n";
    return page;
}

// Every string here is written to a stream: the same text made with `+` on temporaries
// draws false string-overflow warnings from GCC 12's optimiser.
std::string BashCompletion() {
    const std::vector<CommandOptions> commands = AllCommands();
    // What follows an option, by its placeholder: folders, files, or nothing to offer.
    std::vector<std::string> folders, files, values;
    for (const CommandOptions& command : commands)
        for (const CommandOptions::Entry& entry : command.options) {
            if (entry.placeholder.empty()) continue;
            std::vector<std::string>& kind = entry.placeholder == "DIR" ? folders : entry.placeholder == "FILE" ? files : values;
            if (std::find(kind.begin(), kind.end(), entry.name) == kind.end()) kind.push_back(entry.name);
        }
    const auto joined = [](const auto& words, std::string_view between) {
        std::ostringstream text;
        bool first = true;
        for (const auto& word : words) {
            if (!first) text << between;
            text << word;
            first = false;
        }
        return text.str();
    };
    std::vector<std::string_view> names;  // the commands
    for (const CommandOptions& command : commands)
        if (!command.command.empty()) names.push_back(command.command);

    std::ostringstream script;
    script << "# bash completion for paperroute; written by paperroute_manual from the game's option\n"
              "# tables, do not edit.\n"
              "_paperroute() {\n"
              "    local cur prev words cword split\n"
              "    _init_completion -s || return\n"
              "    case $prev in\n";
    if (!folders.empty()) script << "        " << joined(folders, "|") << ")\n            _filedir -d\n            return ;;\n";
    if (!files.empty()) script << "        " << joined(files, "|") << ")\n            _filedir\n            return ;;\n";
    if (!values.empty()) script << "        " << joined(values, "|") << ")\n            return ;;\n";
    script << "    esac\n"
              "    $split && return\n"
              "    local command=\n"
              "    local word\n"
              "    for word in \"${words[@]:1:cword-1}\"; do\n"
              "        case $word in\n"
              "            "
           << joined(names, "|")
           << ")\n"
              "                command=$word\n"
              "                break ;;\n"
              "        esac\n"
              "    done\n"
              "    local options\n"
              "    case $command in\n";
    for (const CommandOptions& command : commands) {
        std::vector<std::string_view> words;
        for (const CommandOptions::Entry& entry : command.options) words.push_back(entry.name);
        if (command.command.empty())
            script << "        '')\n            options='" << joined(words, " ") << "'\n"
                   << "            [[ $cword -eq 1 ]] && options+=' " << joined(names, " ") << "' ;;\n";
        else
            script << "        " << command.command << ")\n            options='" << joined(words, " ") << "' ;;\n";
    }
    script << "    esac\n"
              "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
              "}\n"
              "complete -F _paperroute paperroute\n";
    return script.str();
}

}  // namespace PaperRoute
