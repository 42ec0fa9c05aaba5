// The layers of velkin/ as the #include lines of the tree draw them, held to the order that
// velkin/Layers.txt states: no edge up or sideways, no folder outside the order, no cycle of
// includes between files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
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

}  // namespace
