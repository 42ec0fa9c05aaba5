#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Service.h"
#include "engine/physics/DebugLines.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

class btDefaultCollisionConfiguration;

namespace Engine {

class Collider;
class PhysicsWorld;
class Runtime;
class Scene;

// The physics module: steps the world of every loaded scene in the fixed step (so a time
// scale of 0 stops it), holds the layers, and answers queries over all loaded scenes.
class PhysicsService final : public Service {
public:
    PhysicsService();  // for the current runtime
    explicit PhysicsService(Runtime& runtime);
    ~PhysicsService() override;

    // The layers from content/resources/Layers.json when the runtime has content (read on
    // first use), else the built-in ones. Set them before bodies are made.
    const LayerTable& Layers();
    void SetLayers(const LayerTable& layers) { layers_ = layers; layersLoaded_ = true; }

    // The world of `scene`, made on first use.
    PhysicsWorld& World(Scene& scene);

    // Closest hit over the loaded scenes. A zero or non-finite direction, or a length that
    // is not positive, hits nothing; an infinite length is a very long ray.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask = LayerMask::All(),
                                      QueryTriggers triggers = QueryTriggers::Collide);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask = LayerMask::All(),
                                         QueryTriggers triggers = QueryTriggers::Collide);

    // With this on, every ray query leaves a line: green to the hit, red along a miss.
    void SetDrawQueries(bool draw) { drawQueries_ = draw; }
    bool DrawQueries() const { return drawQueries_; }
    DebugLines& Debug() { return debug_; }

    void OnFixedStep() override;
    void OnUpdate() override;
    void OnSceneUnloading(Scene& scene) override;

    // Internal to the physics layer: the collision configuration every world of this
    // runtime shares. Its pools of contact records are megabytes, which a world of its
    // own would claim from the system, and fault in, at every scene load. Worlds die with
    // their scenes, before the runtime's services.
    btDefaultCollisionConfiguration& SharedCollisionConfiguration();

private:
    Runtime& runtime_;
    std::unique_ptr<btDefaultCollisionConfiguration> collisionConfiguration_;
    LayerTable layers_;
    bool layersLoaded_ = false;
    bool drawQueries_ = false;
    DebugLines debug_;
};

}  // namespace Engine
