// The layers of velkin/ as the #include lines of the tree draw them, held to the order that
// velkin/Layers.txt states: no edge up or sideways, no folder outside the order, no cycle of
// includes between files; and the namespaces of its classes, held to their folders and to
// the list of exceptions in docs/engine.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    bool game = false;
    std::vector<std::string> folders;
};

// file (relative to the root, "velkin/Core/SceneLoader.cpp") -> the quoted includes it names
using IncludeGraph = std::map<std::string, std::vector<std::string>>;

std::vector<Layer> ReadLayers(std::istream& in, std::vector<std::string>& problems) {
    std::vector<Layer> layers;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        Layer layer;
        if (kind == "game:") layer.game = true;
        else if (kind != "framework:") {
            problems.push_back("velkin/Layers.txt:" + std::to_string(number) + ": expected 'framework: FOLDER...' or 'game: FOLDER...'");
            continue;
        }
        for (std::string folder; words >> folder;) layer.folders.push_back(folder);
        if (!layers.empty() && layers.back().game && !layer.game)
            problems.push_back("velkin/Layers.txt:" + std::to_string(number) + ": a framework layer above the game");
        layers.push_back(layer);
    }
    return layers;
}

IncludeGraph ReadTree(const fs::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    IncludeGraph graph;
    for (const auto& entry : fs::recursive_directory_iterator(root / "velkin")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        std::vector<std::string>& includes = graph[fs::relative(entry.path(), root).generic_string()];
        std::ifstream file(entry.path());
        std::smatch match;
        for (std::string line; std::getline(file, line);)
            if (std::regex_search(line, match, include)) includes.push_back(match[1]);
    }
    return graph;
}

// "velkin/Core/X.h" -> "Core"; files directly under velkin/ (the type registration) and
// anything outside it -> "".
std::string FolderOf(const std::string& path) {
    if (path.rfind("velkin/", 0) != 0) return "";
    const std::size_t slash = path.find('/', 7);
    return slash == std::string::npos ? "" : path.substr(7, slash - 7);
}

// Every problem of the graph against the layers, one line each, naming the file.
std::vector<std::string> Check(const std::vector<Layer>& layers, const IncludeGraph& graph) {
    std::vector<std::string> problems;
    std::map<std::string, int> rank;
    std::set<std::string> gameFolders;
    for (std::size_t i = 0; i < layers.size(); ++i)
        for (const std::string& folder : layers[i].folders) {
            if (!rank.emplace(folder, static_cast<int>(i)).second)
                problems.push_back("velkin/Layers.txt names the folder " + folder + " twice");
            if (layers[i].game) gameFolders.insert(folder);
        }
    std::set<std::string> unplaced;
    for (const auto& [file, includes] : graph) {
        const std::string from = FolderOf(file);
        if (from.empty()) continue;
        if (!rank.count(from)) {
            unplaced.insert(from);
            continue;
        }
        for (const std::string& target : includes) {
            const std::string to = FolderOf(target);
            if (to.empty() || to == from) continue;
            if (!rank.count(to)) {
                unplaced.insert(to);
            } else if (gameFolders.count(to) && !gameFolders.count(from)) {
                problems.push_back(file + ": the framework folder " + from + " includes the game's '" + target +
                                   "' (ask the game through velkin/Utilities/GameHooks.h)");
            } else if (rank.at(to) >= rank.at(from)) {
                problems.push_back(file + ": " + from + " includes '" + target + "', " +
                                   (rank.at(to) == rank.at(from) ? "a folder of its own layer" : "a folder of a layer above it") +
                                   " (velkin/Layers.txt)");
            }
        }
    }
    for (const std::string& folder : unplaced)
        problems.push_back("velkin/" + folder + " is in no layer of velkin/Layers.txt");

    // Cycles of files, which #pragma once hides from the compiler: a depth-first walk over
    // the includes that resolve to files of the graph.
    std::map<std::string, int> state;  // 1 on the walk's path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& file) {
        state[file] = 1;
        path.push_back(file);
        for (const std::string& target : graph.at(file)) {
            if (!graph.count(target)) continue;
            if (state[target] == 1) {
                std::string cycle;
                for (auto it = std::find(path.begin(), path.end(), target); it != path.end(); ++it) cycle += *it + " -> ";
                problems.push_back("an include cycle: " + cycle + target);
            } else if (state[target] == 0) {
                visit(target);
            }
        }
        path.pop_back();
        state[file] = 2;
    };
    for (const auto& entry : graph)
        if (state[entry.first] == 0) visit(entry.first);
    return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A class of velkin/ and the namespace it is declared in ("" for none).
struct Declared {
    std::string file;  // "velkin/Gameplay/Aim.h"
    std::string space;
    std::string name;
};

// The text with comments, string and character literals and preprocessor lines blanked,
// so that the braces and words left are the code's.
std::string CodeOf(const std::string& text) {
    std::string code(text.size(), ' ');
    std::size_t i = 0;
    bool lineStart = true;
    while (i < text.size()) {
        const char c = text[i];
        const auto skipTo = [&](const std::string& end) {
            const std::size_t at = text.find(end, i);
            i = at == std::string::npos ? text.size() : at + end.size();
        };
        if (c == '\n') {
            code[i++] = '\n';
            lineStart = true;
            continue;
        }
        if (lineStart && c == '#') {
            while (i < text.size() && (text[i] != '\n' || text[i - 1] == '\\')) ++i;
            continue;
        }
        if (c != ' ' && c != '\t') lineStart = false;
        if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            skipTo("*/");
        } else if (text.compare(i, 2, "R\"") == 0) {
            // R"delimiter( ... )delimiter"; the delimiter is at most 16 characters.
            const std::size_t open = std::min(text.find('(', i + 2), text.size());
            const std::string delimiter(text, i + 2, std::min<std::size_t>(open - (i + 2), 16));
            skipTo(")" + delimiter + "\"");
        } else if (c == '"' || (c == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]))))) {
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\') ++i;
            ++i;
        } else {
            code[i] = c;
            ++i;
        }
    }
    return code;
}

// The classes, structs and enumerations a file declares at namespace scope. Forward
// declarations, nested classes, the unnamed namespace and the engine's own namespaces
// (where a header specialises an engine template or declares an engine class ahead) are
// left out.
std::vector<Declared> DeclarationsOf(const std::string& file, const std::string& text) {
    static const std::regex token(R"re(namespace\s+([\w:]*)\s*\{|\b(?:class|struct|union|enum)\s+(?:class\s+|struct\s+)?(\w+)\b(?!\s*::)|[{};])re");
    const std::string code = CodeOf(text);
    std::vector<Declared> found;
    std::vector<std::string> scopes;  // a namespace's name, "(unnamed)", or "" for a block
    std::string pending;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), token); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const bool atNamespaceScope =
            std::none_of(scopes.begin(), scopes.end(), [](const std::string& s) { return s.empty(); });
        if (m[0].str().rfind("namespace", 0) == 0) {
            scopes.push_back(m[1].length() ? m[1].str() : "(unnamed)");
            pending.clear();
        } else if (m[2].matched) {
            if (atNamespaceScope) pending = m[2];
        } else if (m[0] == "{") {
            if (!pending.empty() && atNamespaceScope) {
                std::string space;
                for (const std::string& s : scopes) space += (space.empty() ? "" : "::") + s;
                const bool skipped = space.find("(unnamed)") != std::string::npos || space.rfind("Engine", 0) == 0 ||
                                     space.rfind("std", 0) == 0;
                if (!skipped) found.push_back({file, space, pending});
            }
            scopes.push_back("");
            pending.clear();
        } else if (m[0] == "}") {
            if (!scopes.empty()) scopes.pop_back();
            pending.clear();
        } else {
            pending.clear();
        }
    }
    return found;
}

std::vector<Declared> ReadDeclarations(const fs::path& root) {
    std::vector<Declared> found;
    for (const auto& entry : fs::recursive_directory_iterator(root / "velkin")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        for (Declared& d : DeclarationsOf(fs::relative(entry.path(), root).generic_string(), text.str()))
            found.push_back(std::move(d));
    }
    return found;
}

// The guide's table of the classes whose namespace is not their folder's:
//   | `velkin/Gameplay` | `Velkin` | `Aim`, `Finish` |      ("none" for no namespace)
// found under its header row "| Folder | Namespace | Classes |".
// (folder, namespace, class) -> the line of the guide that names it
using Exceptions = std::map<std::tuple<std::string, std::string, std::string>, int>;

Exceptions ReadExceptions(std::istream& guide, std::vector<std::string>& problems) {
    static const std::regex quoted("`([^`]*)`");
    Exceptions exceptions;
    bool inTable = false;
    std::string line;
    for (int number = 1; std::getline(guide, line); ++number) {
        if (line.rfind("| Folder | Namespace | Classes |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("|---", 0) == 0) continue;
        if (line.rfind("|", 0) != 0) break;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
        std::smatch folder, space;
        if (cells.size() < 3 || !std::regex_search(cells[0], folder, quoted) || folder[1].str().rfind("velkin/", 0) != 0 ||
            !(std::regex_search(cells[1], space, quoted) || cells[1].find("none") != std::string::npos)) {
            problems.push_back("docs/engine.md:" + std::to_string(number) +
                               ": expected | `velkin/FOLDER` | `NAMESPACE` or none | `Class`, ... |");
            continue;
        }
        const std::string name = space.empty() ? "" : space[1].str();
        const std::string& classes = cells[2];
        for (auto it = std::sregex_iterator(classes.begin(), classes.end(), quoted); it != std::sregex_iterator(); ++it)
            exceptions.emplace(std::make_tuple(folder[1].str().substr(7), name, (*it)[1].str()), number);
    }
    if (!inTable) problems.push_back("docs/engine.md has no table | Folder | Namespace | Classes |");
    return exceptions;
}

std::vector<std::string> CheckNamespaces(const std::vector<Declared>& declared, const Exceptions& exceptions) {
    std::vector<std::string> problems;
    std::set<Exceptions::key_type> seen;
    for (const Declared& d : declared) {
        const std::string folder = FolderOf(d.file);
        const std::string own = folder.empty() ? "Velkin" : "Velkin::" + folder;
        if (d.space == own) continue;
        const auto key = std::make_tuple(folder, d.space, d.name);
        if (exceptions.count(key)) {
            seen.insert(key);
            continue;
        }
        problems.push_back(d.file + ": " + d.name + " is in " + (d.space.empty() ? "no namespace" : d.space) +
                           ", not in its folder's " + own +
                           " (a class whose description names another is listed in docs/engine.md)");
    }
    for (const auto& [key, line] : exceptions)
        if (!seen.count(key)) {
            const auto& [folder, space, name] = key;
            problems.push_back("docs/engine.md:" + std::to_string(line) + ": " + name + " is listed in " +
                               (space.empty() ? "no namespace" : space) + " under velkin/" + folder +
                               ", but no file there declares it so");
        }
    return problems;
}

TEST(IncludeGraph, TheTreeKeepsToTheStatedLayers) {
    const fs::path root = PAPERROUTE_SOURCE_DIR;
    std::ifstream file(root / "velkin/Layers.txt");
    ASSERT_TRUE(file) << "velkin/Layers.txt is missing";
    std::vector<std::string> problems;
    const std::vector<Layer> layers = ReadLayers(file, problems);
    const IncludeGraph graph = ReadTree(root);
    ASSERT_GT(graph.size(), 100u) << "the tree was not read";
    for (const std::string& problem : Check(layers, graph)) problems.push_back(problem);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// The check on planted graphs: each fault it must report, and a clean graph it must pass.
TEST(IncludeGraph, PlantedFaultsAreEachReportedWithTheirFile) {
    std::istringstream order("framework: Low\nframework: Mid Side\ngame: Game\n");
    std::vector<std::string> unused;
    const std::vector<Layer> layers = ReadLayers(order, unused);
    struct Case {
        const char* name;
        IncludeGraph graph;
        std::vector<std::string> expected;  // a part of each line reported, in order
    };
    const std::vector<Case> cases = {
        {"downward edges only", {{"velkin/Mid/A.h", {"velkin/Low/B.h", "engine/core/Ref.h"}}, {"velkin/Low/B.h", {}},
                                 {"velkin/Game/G.cpp", {"velkin/Mid/A.h"}}}, {}},
        {"an upward edge", {{"velkin/Low/B.h", {"velkin/Mid/A.h"}}, {"velkin/Mid/A.h", {}}},
         {"velkin/Low/B.h: Low includes 'velkin/Mid/A.h', a folder of a layer above it"}},
        {"a sideways edge", {{"velkin/Mid/A.h", {"velkin/Side/C.h"}}, {"velkin/Side/C.h", {}}},
         {"velkin/Mid/A.h: Mid includes 'velkin/Side/C.h', a folder of its own layer"}},
        {"the framework into the game", {{"velkin/Mid/A.cpp", {"velkin/Game/G.h"}}, {"velkin/Game/G.h", {}}},
         {"velkin/Mid/A.cpp: the framework folder Mid includes the game's 'velkin/Game/G.h'"}},
        {"a folder in no layer", {{"velkin/New/N.h", {"velkin/Low/B.h"}}, {"velkin/Low/B.h", {}}},
         {"velkin/New is in no layer"}},
        {"a cycle within a folder", {{"velkin/Low/X.h", {"velkin/Low/Y.h"}}, {"velkin/Low/Y.h", {"velkin/Low/X.h"}}},
         {"an include cycle: velkin/Low/X.h -> velkin/Low/Y.h -> velkin/Low/X.h"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = Check(layers, c.graph);
        ASSERT_EQ(problems.size(), c.expected.size()) << c.name << ":\n" << Joined(problems);
        for (std::size_t i = 0; i < problems.size(); ++i)
            EXPECT_NE(problems[i].find(c.expected[i]), std::string::npos) << c.name << ": " << problems[i];
    }
}

TEST(IncludeGraph, AMalformedOrderIsReported) {
    std::istringstream order("framework: Low\ngame: Game\nframework: Late\nlayer: Odd\n");
    std::vector<std::string> problems;
    ReadLayers(order, problems);
    ASSERT_EQ(problems.size(), 2u) << Joined(problems);
    EXPECT_NE(problems[0].find(":3: a framework layer above the game"), std::string::npos);
    EXPECT_NE(problems[1].find(":4: expected"), std::string::npos);
}

TEST(Namespaces, EveryClassIsInItsFoldersNamespaceOrTheGuideListsIt) {
    const fs::path root = PAPERROUTE_SOURCE_DIR;
    std::ifstream guide(root / "docs/engine.md");
    ASSERT_TRUE(guide) << "docs/engine.md is missing";
    std::vector<std::string> problems;
    const Exceptions exceptions = ReadExceptions(guide, problems);
    const std::vector<Declared> declared = ReadDeclarations(root);
    ASSERT_GT(declared.size(), 200u) << "the tree was not read";
    for (const std::string& problem : CheckNamespaces(declared, exceptions)) problems.push_back(problem);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// What the reader takes for a class at namespace scope, and the check's two faults: a
// class outside its folder's namespace that the guide does not list, and a listed class
// that no file declares so.
TEST(Namespaces, PlantedFilesAndAListAreReadAndCheckedBothWays) {
    const std::string header = R"(#pragma once
#define BRACE {
namespace Engine { class Collision; }
template <>
struct Engine::FieldCodec<int> { static void Load(); };
namespace Velkin::Low {
// class Commented {
class Own final : public Base { struct Nested {}; };
struct Ahead;
template <class T>
class Held {};
enum class Kind : int { A, B };
inline const char* Text() { return "class Quoted {"; }
inline const char* Raw() { return R"x(class InRaw { ")x"; }
}  // namespace Velkin::Low
namespace Velkin {
namespace {
class Hidden {};
}
class Listed {};
class Unlisted {};
}  // namespace Velkin
class Bare {};
)";
    std::vector<std::string> names;
    for (const Declared& d : DeclarationsOf("velkin/Low/A.h", header)) names.push_back(d.space + " " + d.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Velkin::Low Own", "Velkin::Low Held", "Velkin::Low Kind",
                                               "Velkin Listed", "Velkin Unlisted", " Bare"}));

    std::istringstream guide("Text.\n\n| Folder | Namespace | Classes |\n|---|---|---|\n"
                             "| `velkin/Low` | `Velkin` | `Listed`, `Gone` |\n| `velkin/Low` | none | `Bare` |\n\nMore text.\n");
    std::vector<std::string> unused;
    const Exceptions exceptions = ReadExceptions(guide, unused);
    EXPECT_TRUE(unused.empty()) << Joined(unused);
    const std::vector<std::string> problems = CheckNamespaces(DeclarationsOf("velkin/Low/A.h", header), exceptions);
    ASSERT_EQ(problems.size(), 2u) << Joined(problems);
    EXPECT_NE(problems[0].find("velkin/Low/A.h: Unlisted is in Velkin, not in its folder's Velkin::Low"), std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("docs/engine.md:5: Gone is listed in Velkin under velkin/Low"), std::string::npos)
        << problems[1];
}

TEST(Namespaces, AMalformedRowOfTheListIsReported) {
    std::istringstream guide("| Folder | Namespace | Classes |\n|---|---|---|\n| Low | `Velkin` | `A` |\n");
    std::vector<std::string> problems;
    ReadExceptions(guide, problems);
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_NE(problems[0].find("docs/engine.md:3: expected"), std::string::npos) << problems[0];
}

}  // namespace
