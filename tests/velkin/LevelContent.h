/*
 * Builds content for a run of numbered levels: scene files as pairs of path and JSON text, and the
 * matching level names. Both functions count from 1 and share the Level_n pattern, so they must
 * change together.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace VelkinTest {

// Scene files for levels 1..count: a Level with its number plus `extra` components.
inline std::vector<std::pair<std::string, std::string>> LevelScenes(int count, const std::string& extra = "") {
    std::vector<std::pair<std::string, std::string>> files;
    // `extra` goes inside the components array right after the Level entry, so it must begin with
    // a comma.
    for (int n = 1; n <= count; ++n)
        files.emplace_back("scenes/Level_" + std::to_string(n) + ".json",
                           R"({"objects": [{"name": "Level", "components": [{"type": "Level", "_sceneNumber": )" +
                               std::to_string(n) + "}" + extra + "]}]}");
    return files;
}

inline std::vector<std::string> LevelNames(int count) {
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) names.push_back("Level_" + std::to_string(n));
    return names;
}

}  // namespace VelkinTest
