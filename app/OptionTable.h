#pragma once

// A command's options, each written once: its name, what follows it, what --help says of it
// and how its value is stored. The parser and the usage text both read the same table, so
// an option cannot be accepted without being listed, or listed with another placeholder.
//
//   const OptionTable<Request> table{{
//       {.name = "--jobs", .argument = Argument::Next, .placeholder = "N", .needs = "a number",
//        .help = "processes at once", .store = Number<int>(&Request::jobs, 1, 256)},
//   }};
//   const OptionsRead read = ReadOptions(table, args, 1, request, unknownLine);

#include <charconv>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace PaperRoute {

// Whether the whole text is a number of type T: no space, no sign an unsigned type cannot
// hold, nothing after it.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

enum class Argument {
    None,      // a flag: "--headless"
    Next,      // the next argument is the value: "--seed 7"
    Attached,  // an optional value after '=': "--autoplay", "--autoplay=human"
};

// An option as given, for its store to read.
struct OptionArg {
    std::string_view name;
    std::string value;  // empty for a flag
    bool hasValue = false;

    // The one line for a value the option cannot take: "--frames needs WHAT, got 'VALUE'".
    std::string Needs(std::string_view what) const {
        return std::string(name) + " needs " + std::string(what) + ", got '" + value + "'";
    }
};

// Stores the option into the target, or returns the one line saying why it cannot.
template <class Target>
using OptionStore = std::function<std::string(Target&, const OptionArg&)>;

// A further usage entry of the same option, such as "--autoplay=human".
struct OptionVariant {
    std::string_view suffix;  // appended to the name
    std::string_view help = {};
};

template <class Target>
struct Option {
    std::string_view name;
    Argument argument = Argument::None;
    // What --help shows after the name: "N" for Next, "[=passive|human]" for Attached.
    std::string_view placeholder = {};
    // What a Next option is missing without its value: "--frames needs a number of frames".
    std::string_view needs = {};
    // Lines for --help, '\n' between them; empty when described elsewhere.
    std::string_view help = {};
    OptionStore<Target> store = {};
    std::span<const OptionVariant> variants = {};  // of static storage
    // Left out of the synopsis and of the names an error lists: an alias, or an option only
    // accepted to say where it belongs.
    bool unlisted = false;
    bool required = false;
};

template <class Target>
struct OptionTable {
    std::vector<Option<Target>> options;
    // Whether an empty value is told apart from a missing one (", not an empty string").
    bool saysEmpty = true;
};

struct OptionsRead {
    std::string error;  // non-empty: one line saying what is wrong
    std::vector<std::string_view> given;

    bool Given(std::string_view name) const {
        for (const std::string_view g : given)
            if (g == name) return true;
        return false;
    }
};

// The option the word names, null if none; an attached value ("--autoplay=human") goes
// into `arg`.
template <class Target>
const Option<Target>* FindOption(const OptionTable<Target>& table, const std::string& word, OptionArg& arg) {
    for (const Option<Target>& o : table.options) {
        if (word == o.name) return &o;
        // "--seed=7" as well as "--seed 7": either spelling is what users of other tools type.
        if (o.argument != Argument::None && word.size() > o.name.size() && word.starts_with(o.name) &&
            word[o.name.size()] == '=') {
            arg.value = word.substr(o.name.size() + 1);
            arg.hasValue = true;
            return &o;
        }
    }
    return nullptr;
}

// Reads args[first...] into the target, up to the first error. An argument no option takes
// is told by `unknown`; a required option that is missing by "NAME needs OPTION PLACEHOLDER"
// with the command's name.
template <class Target>
OptionsRead ReadOptions(const OptionTable<Target>& table, const std::vector<std::string>& args, std::size_t first,
                        Target& target, const std::function<std::string(const std::string&)>& unknown,
                        std::string_view command = {}) {
    OptionsRead read;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& word = args[i];
        OptionArg arg;
        const Option<Target>* option = FindOption(table, word, arg);
        if (!option) {
            read.error = unknown(word);
            return read;
        }
        arg.name = option->name;
        if (option->argument == Argument::Next && arg.hasValue) {
            if (arg.value.empty()) {
                read.error = option->name;
                read.error += " needs ";
                read.error += option->needs;
                if (table.saysEmpty) read.error += ", not an empty string";
                return read;
            }
        } else if (option->argument == Argument::Next) {
            const std::string missing = word + " needs " + std::string(option->needs);
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                read.error = missing;
                return read;
            }
            // An empty value would quietly mean the default (the boot scene, the installed
            // content, the user's data directory).
            if (args[i + 1].empty()) {
                read.error = table.saysEmpty ? missing + ", not an empty string" : missing;
                return read;
            }
            arg.value = args[++i];
            arg.hasValue = true;
        }
        if (std::string error = option->store(target, arg); !error.empty()) {
            read.error = std::move(error);
            return read;
        }
        read.given.push_back(option->name);
    }
    for (const Option<Target>& o : table.options)
        if (o.required && !read.Given(o.name)) {
            read.error = std::string(command) + " needs " + std::string(o.name) + " " + std::string(o.placeholder);
            break;
        }
    return read;
}

// ---- stores ----

template <class Target, class Field>
OptionStore<Target> SetTrue(Field Target::*field) {
    return [field](Target& target, const OptionArg&) {
        target.*field = true;
        return std::string();
    };
}

// The value as given, text or path.
template <class Target, class Field>
OptionStore<Target> Text(Field Target::*field) {
    return [field](Target& target, const OptionArg& arg) {
        target.*field = arg.value;
        return std::string();
    };
}

template <class T>
std::string NumberText(T value) {
    if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }
}

// A number in [min, max] into the field, or the option's line saying what it needs. NaN is
// never in range.
template <class T, class Target, class Field>
OptionStore<Target> InRange(Field Target::*field, T min, T max, std::string what) {
    return [field, min, max, what = std::move(what)](Target& target, const OptionArg& arg) {
        T number{};
        if (!ParseNumber(arg.value, number) || !(number >= min && number <= max)) return arg.Needs(what);
        target.*field = number;
        return std::string();
    };
}

// "a whole number " or "a number " followed by `range`. Built by appending: the same text
// made with `+` on temporaries draws false string-overflow warnings from GCC 12's optimiser.
template <class T>
std::string NumberKind(std::initializer_list<std::string_view> range) {
    std::string text = std::is_integral_v<T> ? "a whole number " : "a number ";
    for (const std::string_view piece : range) text += piece;
    return text;
}

// A number of type T from `min` to `max`, a whole one for whole types.
template <class T, class Target, class Field>
OptionStore<Target> Number(Field Target::*field, T min, T max) {
    return InRange(field, min, max, NumberKind<T>({"from ", NumberText(min), " to ", NumberText(max)}));
}

// As Number, with no upper limit but the type's.
template <class T, class Target, class Field>
OptionStore<Target> AtLeast(Field Target::*field, T min) {
    return InRange(field, min, std::numeric_limits<T>::max(), NumberKind<T>({"of at least ", NumberText(min)}));
}

// ---- usage ----

// "[--seed N] [--help] --out DIR", the listed options in table order.
template <class Target>
std::vector<std::string> SynopsisWords(const OptionTable<Target>& table) {
    std::vector<std::string> words;
    for (const Option<Target>& o : table.options) {
        if (o.unlisted) continue;
        std::string word(o.name);
        if (o.argument == Argument::Next) word += " " + std::string(o.placeholder);
        if (o.argument == Argument::Attached) word += o.placeholder;
        words.push_back(o.required ? word : "[" + word + "]");
    }
    return words;
}

// "--a, --b and --c": the listed options, for an error to say what a command takes.
template <class Target>
std::string OptionNames(const OptionTable<Target>& table) {
    std::vector<std::string_view> names;
    for (const Option<Target>& o : table.options)
        if (!o.unlisted) names.push_back(o.name);
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// One usage entry: the label from `indent`, its help lines from column `kHelpColumn`, on the
// label's line when it leaves room for a space, else on the next.
inline constexpr std::size_t kHelpColumn = 18;

inline std::string UsageEntry(std::size_t indent, std::string_view label, std::string_view help) {
    std::string text(indent, ' ');
    text += label;
    if (text.size() + 1 <= kHelpColumn)
        text.append(kHelpColumn - text.size(), ' ');
    else
        text += "\n" + std::string(kHelpColumn, ' ');
    for (const char c : help) {
        text += c;
        if (c == '\n') text.append(kHelpColumn, ' ');
    }
    return text + "\n";
}

// Every option with help, and its variants, in table order.
template <class Target>
std::string OptionsHelp(const OptionTable<Target>& table, std::size_t indent) {
    std::string text;
    for (const Option<Target>& o : table.options) {
        if (o.help.empty()) continue;
        std::string label(o.name);
        // Appended piece by piece: `" " + std::string(...)` draws a false string-overflow
        // warning from GCC 12's optimiser.
        if (o.argument == Argument::Next) {
            label += ' ';
            label += o.placeholder;
        }
        text += UsageEntry(indent, label, o.help);
        for (const OptionVariant& v : o.variants) text += UsageEntry(indent, std::string(o.name) + std::string(v.suffix), v.help);
    }
    return text;
}

}  // namespace PaperRoute
