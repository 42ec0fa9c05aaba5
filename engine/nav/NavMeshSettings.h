#pragma once

#include "engine/core/Asset.h"

namespace Engine {

class TypeBuilder;

// What content may ask of the navigation build and crowd (see NavMeshSettings::Describe).
inline constexpr double kNavAgentSizeLimit = 50;
inline constexpr double kNavCellSizeMin = 0.01, kNavCellSizeMax = 10;
inline constexpr int kNavMaxAgents = 1024;

// How the navigation mesh is cut for the walking agents.
struct NavMeshConfig {
    float agentRadius = 0.5f;   // clearance kept from walls and obstacles
    float agentHeight = 2.0f;   // headroom needed under overhangs
    float agentMaxClimb = 0.4f; // steps up to this height are walkable
    float agentMaxSlope = 45;   // degrees from horizontal
    // Voxel size of the build: smaller follows obstacles closer and costs more (the
    // work grows with the square of the ground's size over the cell size).
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    int maxAgents = 256;        // crowd capacity; more agents grow it at once
};

// The settings asset content/resources/NavMeshSettings.json (the fields of
// NavMeshConfig); without it the defaults hold.
class NavMeshSettings final : public Asset {
public:
    float agentRadius = NavMeshConfig{}.agentRadius;
    float agentHeight = NavMeshConfig{}.agentHeight;
    float agentMaxClimb = NavMeshConfig{}.agentMaxClimb;
    float agentMaxSlope = NavMeshConfig{}.agentMaxSlope;
    float cellSize = NavMeshConfig{}.cellSize;
    float cellHeight = NavMeshConfig{}.cellHeight;
    int maxAgents = NavMeshConfig{}.maxAgents;

    NavMeshConfig Config() const {
        return {agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight, maxAgents};
    }

    static void Describe(TypeBuilder& type);
};

}  // namespace Engine
