#include "engine/physics/PhysicsService.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/CollisionConfiguration.h"

#include <btBulletCollisionCommon.h>

namespace Engine {

namespace {
constexpr Color kHitColor{0, 1, 0, 1};
constexpr Color kMissColor{1, 0, 0, 1};
}  // namespace

PhysicsService::PhysicsService() : PhysicsService(Runtime::Current()) {}

PhysicsService::PhysicsService(Runtime& runtime) : runtime_(runtime), debug_(&runtime.GetTime()) {
    // Layers.json is read through the content library, which needs the type.
    runtime_.Types().Register<LayerSettings>();
}

PhysicsService::~PhysicsService() = default;

btDefaultCollisionConfiguration& PhysicsService::SharedCollisionConfiguration() {
    if (!collisionConfiguration_) collisionConfiguration_ = PhysicsDetail::MakeCollisionConfiguration();
    return *collisionConfiguration_;
}

const LayerTable& PhysicsService::Layers() {
    if (!layersLoaded_) {
        if (ContentSource* content = runtime_.Content()) {
            // Set before the lookup, so a missing asset is not looked for again. Without content
            // the flag stays down and the next call tries once more. SetLayers raises it too, so a
            // table set by hand is not overwritten.
            layersLoaded_ = true;
            if (auto* settings = dynamic_cast<LayerSettings*>(content->FindAsset(typeid(LayerSettings), "Layers")))
                layers_ = LayerTable::FromSettings(*settings);
        }
    }
    return layers_;
}

PhysicsWorld& PhysicsService::World(Scene& scene) { return scene.Extension<PhysicsWorld>(); }

std::optional<RaycastHit> PhysicsService::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                  LayerMask mask, QueryTriggers triggers) {
    std::optional<RaycastHit> best;
    // FindExtension passes over scenes without a world instead of making one. On equal distances
    // the hit of the earlier scene stays.
    for (Scene* scene : runtime_.Scenes().Loaded())
        if (const PhysicsWorld* world = scene->FindExtension<PhysicsWorld>())
            if (auto hit = world->Raycast(origin, direction, maxDistance, mask, triggers); hit && (!best || hit->distance < best->distance))
                best = hit;
    if (drawQueries_) {
        // The direction need not be a unit vector: (0, 0, 2) with a maxDistance of 10 draws a miss
        // 10 units long, not 20. An infinite miss has no end point and is not drawn.
        const float length = glm::length(direction);
        if (best)
            debug_.Add(origin, best->point, kHitColor);
        else if (length > 0 && std::isfinite(maxDistance))
            debug_.Add(origin, origin + direction / length * maxDistance, kMissColor);
    }
    return best;
}

std::vector<Collider*> PhysicsService::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                     QueryTriggers triggers) {
    std::vector<Collider*> found;
    for (Scene* scene : runtime_.Scenes().Loaded())
        if (const PhysicsWorld* world = scene->FindExtension<PhysicsWorld>()) {
            auto more = world->OverlapSphere(center, radius, mask, triggers);
            found.insert(found.end(), more.begin(), more.end());
        }
    return found;
}

void PhysicsService::OnFixedStep() {
    const float step = runtime_.GetTime().FixedDeltaTime();
    for (Scene* scene : runtime_.Scenes().Loaded())
        if (PhysicsWorld* world = scene->FindExtension<PhysicsWorld>()) world->Step(step);
}

void PhysicsService::OnUpdate() { debug_.Expire(runtime_.GetTime().UnscaledTime()); }

void PhysicsService::OnSceneUnloading(Scene& scene) {
    if (PhysicsWorld* world = scene.FindExtension<PhysicsWorld>()) world->BeginUnload();
}

}  // namespace Engine
