#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/CanvasText.h"
#include "engine/ui/Ui.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Gameplay/Aim.h"
#include "velkin/Pools/Pool.h"
#include "velkin/Pools/PoolMember.h"
#include "velkin/Pools/PoolType.h"
#include "velkin/UI/FlyingUISpawner.h"

namespace StreetTest {

// A street scene's surroundings: physics, tweens, recorded haptics, the progression record
// and a money counter whose icons take half a second to arrive.
class Fixture : public VelkinTest::Fixture {
protected:
    Fixture() {
        // Street content names meshes, materials, colliders and labels.
        Engine::RegisterRenderTypes(runtime.Types());
        Engine::RegisterUiTypes(runtime.Types());
        Engine::RegisterPhysicsTypes(runtime.Types());
        // The shipped templates carry their sounds; they play into the silent back end.
        Engine::RegisterAudioTypes(runtime.Types());
        runtime.AddService<Engine::AudioService>(runtime, Engine::AudioOutput::Silent);
        runtime.AddService<Engine::PhysicsService>();
        runtime.AddService<Engine::TweenService>();
        haptics = &runtime.AddService<Engine::LocalHaptics>(runtime.GetTime());
        icon.CreateObject("Icon").AddComponent<Velkin::PoolMember>();
        iconKind.poolName = "Icons";
        iconKind.prefab = Engine::Ref<Velkin::PoolMember>(icon.Objects()[0]->GetComponent<Velkin::PoolMember>());
        iconKind.lifetime = 5;
    }

    // Settings assets and templates for a test's content folder, with the core settings the
    // framework's lookups read.
    void UseStreetContent(std::vector<std::pair<std::string, std::string>> files) {
        files.emplace_back("resources/CoreSettings.json", R"({"type": "CoreSettings"})");
        UseContent(files);
    }

    void SetPassedLevels(int passed) { runtime.GetService<Engine::Stores>().Save().SaveInt("PassedLevels", passed); }
    float Money() { return Database().Money.Value(); }

    // The scene's record, as every level has one.
    Velkin::Databases::GameProgressionDatabase& Database() {
        if (auto* db = runtime.Scenes().FindFirst<Velkin::Databases::GameProgressionDatabase>()) return *db;
        return scene->CreateObject("GameProgressionDatabase").AddComponent<Velkin::Databases::GameProgressionDatabase>();
    }

    // A camera and the spawner that flies money icons; `defaultCount` is what it flies
    // when the payer names no count.
    Velkin::FlyingUISpawner& MoneyCounter(int defaultCount = 3) {
        Database();
        auto& camera = scene->CreateObject("Camera").AddComponent<Engine::CameraComponent>();
        camera.main = true;
        Engine::SceneObject& poolObject = scene->CreateObject("Icon pool");
        auto& pool = poolObject.AddComponent<Velkin::Pool>();
        pool._poolType = Engine::Ref<Velkin::PoolType>(&iconKind);
        auto& spawner = scene->CreateObject("Money counter").AddComponent<Velkin::FlyingUISpawner>();
        spawner._pool = Engine::Ref<Velkin::Pool>(&pool);
        spawner._count = glm::vec2(static_cast<float>(defaultCount));
        spawner._startScale = spawner._endScale = 1;
        spawner._animationDuration = 0.5f;
        return spawner;
    }

    // A target as the street parts carry it: a trigger sphere, a label and a hidden effect.
    Velkin::Aim& Target(glm::vec3 position, glm::vec2 reward = {1, 1}, bool withSphere = true,
                        const std::string& name = "Target") {
        Engine::SceneObject& object = scene->CreateObject(name);
        object.GetTransform().SetPosition(position);
        if (withSphere) {
            auto& sphere = object.AddComponent<Engine::SphereCollider>();
            sphere.SetRadius(kRadius);
            sphere.SetTrigger(true);
        }
        Engine::SceneObject& label = scene->CreateObject(name + " label", &object.GetTransform());
        Engine::SceneObject& effect = scene->CreateObject(name + " effect", &object.GetTransform());
        effect.GetTransform().SetLocalPosition({0, 0.5f, 0});
        effect.SetActive(false);
        auto& aim = object.AddComponent<Velkin::Aim>();
        aim._reward = reward;
        aim._label = Engine::Ref<Engine::CanvasText>(&label.AddComponent<Engine::CanvasText>());
        aim._hitEffect = Engine::Ref<Engine::SceneObject>(&effect);
        return aim;
    }

    // A body dropped from just above `position`, so it falls through what stands there.
    template <class Carried>
    Engine::SceneObject& Dropped(const std::string& name, glm::vec3 position) {
        Engine::SceneObject& object = scene->CreateObject(name);
        object.GetTransform().SetPosition(position + glm::vec3(0, 1.5f, 0));
        object.AddComponent<Engine::SphereCollider>().SetRadius(0.25f);
        object.AddComponent<Engine::Rigidbody>();
        object.AddComponent<Carried>();
        return object;
    }

    void Seconds(float seconds) { Frames(static_cast<int>(seconds / VelkinTest::kFrame + 0.5f)); }

    static constexpr float kRadius = 0.5f;

    Engine::LocalHaptics* haptics = nullptr;
    Engine::Scene icon{"Icon template"};
    Velkin::PoolType iconKind;
};

}  // namespace StreetTest
