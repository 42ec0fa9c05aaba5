// Every component type the game registers is placed in a shipped scene or template, or is
// named below with the reason it is not: a component built, tested and placed nowhere is
// work a player never meets.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "engine/core/TypeRegistry.h"
#include "tests/app/ShippedContent.h"

namespace {

// Types deliberately in no content, each with why.
const std::map<std::string, std::string> kUnplaced = {
    // Bases and services that code makes or derives from.
    {"Unit", "the base of every character: the rider, residents and dogs are Player, Enemy and Dog"},
    {"SpawnTrigger", "asks its spawner only through a subclass; TimeSpawnTrigger is the one placed"},
    {"RoutineResolver", "a scene service no shipped component asks for"},
    {"ObjectPool", "fills its ring only when code calls Init; content pools are Pool components with PoolType assets"},
    // Authoring aids of an editor this build does not have.
    {"GeneratorSample", "marks a sample object for laying levels out by hand"},
    {"PlayerSpawnUtilityPanel", "marks a spawn point for moving the rider while editing"},
    {"PrefabPlacer", "data for placing templates by hand while laying a level out"},
    // Pieces this game has no use for, and why.
    {"CameraShaker", "the play camera shakes through MainCameraShaker; a second shaker on it would stack the shakes"},
    {"SetCameraPriorityOnGameWin", "the rider's own win camera (Player's _winCam) takes the view on a win"},
    {"CanvasChild", "every shipped prompt is authored inside the canvas that draws it"},
    {"DRay", "nothing waits on a sensor's flag; the shop's preview taps use the static ray queries"},
    {"DoActionOnTap", "reacts to touches only, and every tap already belongs to a button or to the throw"},
    {"FactorGameObjectSwitcher", "no value of this game is a 0..1 factor to show as one of several children"},
    {"HealthBar", "the rider loses on the first bite and a paper knocks anyone out, so a bar would never move"},
    {"Slider", "the settings are on/off switches, and no bar follows a Health (see HealthBar)"},
    {"PlayerHook", "what rides with the rider is authored as its child or the camera's"},
    {"EnemyDetector", "the gatherers' beast detection, which belongs to the AI showcase scenes"},
    // Engine physics and navigation kinds the content does not need.
    {"HingeJoint", "the ragdolls' limbs use cone-twist joints"},
    {"MeshCollider", "every street piece collides as boxes, spheres and capsules"},
    {"NavMeshModifier", "the AI scenes' navigation meshes need no areas left out or changed"},
};

void CollectTypes(const nlohmann::json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        if (const auto type = node.find("type"); type != node.end() && type->is_string()) out.insert(type->get<std::string>());
        for (const auto& [key, value] : node.items()) CollectTypes(value, out);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectTypes(value, out);
    }
}

std::set<std::string> TypesInContent(const std::filesystem::path& content) {
    std::set<std::string> used;
    for (const char* folder : {"scenes", "templates", "resources"})
        for (const auto& entry : std::filesystem::directory_iterator(content / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            CollectTypes(nlohmann::json::parse(in), used);
        }
    return used;
}

TEST(ComponentUse, EveryRegisteredComponentIsPlacedOrExcusedByName) {
    Engine::TypeRegistry types;
    PaperRoute::RegisterGameTypes(types);
    const std::set<std::string> used = TypesInContent(TestSupport::kShippedContent);
    std::vector<std::string> unplaced, excusedButPlaced, excusedButUnknown;
    for (const std::string& name : types.Names(Engine::TypeInfo::Kind::Component))
        if (!used.contains(name) && !kUnplaced.contains(name)) unplaced.push_back(name);
    for (const auto& [name, reason] : kUnplaced) {
        if (used.contains(name)) excusedButPlaced.push_back(name);
        if (!types.Find(name)) excusedButUnknown.push_back(name);
    }
    EXPECT_THAT(unplaced, ::testing::IsEmpty()) << "place these in a scene or template, or excuse them in kUnplaced";
    // The list stays true in both directions: an excuse outlives neither its type nor its absence.
    EXPECT_THAT(excusedButPlaced, ::testing::IsEmpty()) << "placed now: drop them from kUnplaced";
    EXPECT_THAT(excusedButUnknown, ::testing::IsEmpty()) << "no longer registered: drop them from kUnplaced";
}

}  // namespace
