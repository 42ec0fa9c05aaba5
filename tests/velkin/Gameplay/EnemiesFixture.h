/*
 * Builds a small world in which enemies, papers and breakables can be tested without the shipped
 * templates. The constructor registers types and services, serves content from strings, then
 * creates the ground, the slow motion and the money counter. Tests add a rider, residents and
 * papers through the helper methods and move time on with Seconds() or GameSeconds(). Clips,
 * materials and the icon pool's type are members of the fixture that scene objects refer to by
 * address, so a change to one reaches all characters using it.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <type_traits>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Anim.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Ui.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Gameplay/Enemy.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Gameplay/SlowMotionController.h"
#include "velkin/Pools/Pool.h"
#include "velkin/Pools/PoolMember.h"
#include "velkin/Pools/PoolType.h"
#include "velkin/UI/FlyingUISpawner.h"
#include "velkin/Utilities/LazySugar.h"

namespace EnemiesTest {

// The game's layers by name, as the content names them.
enum Layer { kPlayer = 6, kPaper = 7, kEnemy = 8, kGround = 9, kAim = 10, kDestructible = 11, kRagdoll = 12 };

// A level's surroundings for residents, dogs, destructibles and crates: physics on the
// game's layers, animation, tweens, recorded haptics, the gameplay settings below, a
// slow-motion controller with its colour grading, a money counter and flat ground.
class Fixture : public VelkinTest::Fixture {
protected:
    // These five repeat numbers from the GameplaySettings text in the constructor; change both
    // together, or tests will measure against distances and speeds the game code does not use.
    static constexpr float kViewRange = 15;
    static constexpr float kHumanAttackRange = 4;
    static constexpr float kDogAttackRange = 3;
    static constexpr float kMoveSpeed = 5;
    static constexpr float kTNTRadius = 4;

    // `extraSettings` is pasted in just before the closing brace of the GameplaySettings object.
    // It must be empty or begin with a comma, as in `, "key": 1`, or the text stops being valid
    // JSON.
    explicit Fixture(const std::string& extraSettings = "") {
        // Content names its component types by string, so the types are registered before any
        // content is served.
        Engine::RegisterPhysicsTypes(runtime.Types());
        Engine::RegisterAnimTypes(runtime.Types());
        Engine::RegisterRenderTypes(runtime.Types());
        Engine::RegisterUiTypes(runtime.Types());
        runtime.AddService<Engine::PhysicsService>();
        // The shipped templates carry their sounds; they play into the silent back end.
        Engine::RegisterAudioTypes(runtime.Types());
        runtime.AddService<Engine::AudioService>(runtime, Engine::AudioOutput::Silent);
        runtime.AddService<Engine::TweenService>();
        haptics = &runtime.AddService<Engine::LocalHaptics>(runtime.GetTime());
        // The layer table comes from the repository, so names such as "Enemy" in TNTLayer resolve
        // as they do in the game. In RewardLabel, "text/CanvasText" points at the CanvasText
        // component of the child whose id is "text".
        UseContent({{"resources/Layers.json", GameLayers()},
                    {"resources/CoreSettings.json", R"({"type": "CoreSettings"})"},
                    {"resources/GameplaySettings.json", R"({"type": "GameplaySettings",
                        "TNTLayer": ["Enemy", "Aim", "Destructible"],
                        "enemiesSettings": {"moneyReward": [2, 4], "viewRange": 15, "humanAttackRange": 4,
                                            "dogAttackRange": 3, "moveSpeed": 5},
                        "TNT": {"TNTRadius": 4, "TNTExplosionForce": 30},
                        "windows": {"explosionForceRadius": 3, "explosionForce": [200, 300],
                                    "effect": {"template": "Shatter"}},
                        "rewardsSettings": {"rewardPrefab": {"template": "RewardLabel"}})" +
                                                                extraSettings + "}"},
                    {"templates/Shatter.json", R"({"name": "Shatter", "components": [{"type": "ParticleSystem"}]})"},
                    {"templates/RewardLabel.json", R"({"name": "Reward Label",
                        "components": [{"type": "Reward", "_label": "text/CanvasText", "canvas": "canvas/Canvas"}],
                        "children": [{"name": "Canvas", "id": "canvas", "components": [{"type": "Canvas"}],
                            "children": [{"name": "Amount", "id": "text", "components": [
                                {"type": "RectTransform"}, {"type": "CanvasText", "text": "+0"}]}]}]})"}});

        Engine::SceneObject& ground = scene->CreateObject("Ground");
        ground.SetLayer(kGround);
        // The box is 1 thick and centred at -0.5, so its top lies at y 0, and positions given to
        // the helpers can treat 0 as street level. It reaches 100 from the origin along x and z.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<Engine::BoxCollider>().SetSize({200, 1, 200});

        grading = &scene->CreateObject("Grading").AddComponent<Engine::RenderSettings>();
        slowMotion = &scene->CreateObject("SlowMotion").AddComponent<Velkin::Gameplay::SlowMotionController>();
        MakeMoneyCounter();
        MakeClips();
        characterMaterial.kind = Engine::ShaderKind::Character;
        // Both values start at 1, so that a drop in a character's own copy of the material can be
        // seen.
        characterMaterial.floats = {{"_ColorScale", 1}};
        outlineMaterial.kind = Engine::ShaderKind::Outline;
        outlineMaterial.floats = {{"_Fade", 1}};
    }

    // Static, and so usable in the constructor without touching the fixture's state. A file that
    // cannot be opened gives an empty string, not an exception.
    static std::string GameLayers() {
        std::ifstream file(std::string(PAPERROUTE_SOURCE_DIR) + "/content/resources/Layers.json");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    Velkin::Core::GameStateMachine& Machine() {
        return *Velkin::Utilities::LazySugar::FindLazy<Velkin::Core::GameStateMachine>();
    }
    float Money() { return Database().Money.Value(); }
    // Finds the database or creates it on first use, so repeated calls, including those through
    // Money(), share one balance. It is created in the current `scene`.
    Velkin::Databases::GameProgressionDatabase& Database() {
        if (auto* db = runtime.Scenes().FindFirst<Velkin::Databases::GameProgressionDatabase>()) return *db;
        return scene->CreateObject("GameProgressionDatabase").AddComponent<Velkin::Databases::GameProgressionDatabase>();
    }
    // Adding 0.5 rounds to the nearest whole frame; without it a quotient of 59.999 from float
    // division would be cut to 59 frames instead of 60.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / VelkinTest::kFrame + 0.5f)); }
    // Slow motion stretches game time; removals and icon flights count in it.
    void GameSeconds(float seconds) {
        // The end is fixed on the game clock, so slow motion makes the loop take more steps for
        // the same `seconds`. Game time has to be advancing, since nothing else ends the loop, and
        // the last step may run slightly past the end.
        const float end = runtime.GetTime().GameTime() + seconds;
        while (runtime.GetTime().GameTime() < end) runtime.Step(VelkinTest::kFrame);
    }

    // The rider: only its position, its collider and whether it is dead matter here.
    class StandInRider final : public Velkin::Player {
    protected:
        // The qualified call runs Unit's start directly and passes over whatever Player would do
        // in its own.
        void OnStart() override { Velkin::Unit::OnStart(); }  // no hand, bike or cameras to set up
    };
    Velkin::Player& Rider(glm::vec3 at = {0, 0, 0}) {
        Engine::SceneObject& object = scene->CreateObject("Rider");
        object.SetLayer(kPlayer);
        object.GetTransform().SetPosition(at);
        auto& capsule = object.AddComponent<Engine::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetCenter({0, 1, 0});
        return object.AddComponent<StandInRider>();
    }

    // Plain pointers to objects the scene owns, good only while those objects live. `limbs` and
    // `skins` are filled together by Limb(), so the same index means the same body part: 0 is the
    // torso, 1 the head.
    struct Character {
        Engine::SceneObject* root = nullptr;
        Engine::SceneObject* aimIcon = nullptr;
        Engine::SceneObject* impact = nullptr;
        std::vector<Engine::Rigidbody*> limbs;
        std::vector<Engine::MeshRenderer*> skins;
    };

    // A resident (or dog) as the templates build it: a walking capsule and a clip player on
    // the root, two limbs with bodies, colliders, a joint and skins with the body and the
    // outline material, and the hidden marker and impact effect.
    template <class T = Velkin::Enemy>
    T& Resident(glm::vec3 at, const std::string& name = "Resident", bool outlines = true) {
        // Collects the parts as they are built; a copy goes into `characters` at the end, for
        // tests to reach through Last().
        Character c;
        c.root = &scene->CreateObject(name);
        c.root->SetLayer(kEnemy);
        c.root->GetTransform().SetPosition(at);
        auto& controller = c.root->AddComponent<Engine::CharacterController>();
        controller.SetRadius(0.3f);
        // Height 1.8 with the centre at 0.9 puts the foot of the capsule at `at`, on the ground
        // when `at` has y 0.
        controller.SetHeight(1.8f);
        controller.SetCenter({0, 0.9f, 0});
        auto& clips = c.root->AddComponent<Engine::ClipPlayer>();

        // Limb positions are in world space even though the limbs are parented: the head goes 1.6
        // above `at`, which is 0.6 above the torso, not 1.6.
        Engine::SceneObject& torso = Limb(c, "Torso", at + glm::vec3(0, 1, 0), c.root->GetTransform(), outlines);
        Engine::SceneObject& head = Limb(c, "Head", at + glm::vec3(0, 1.6f, 0), torso.GetTransform(), outlines);
        auto& neck = head.AddComponent<Engine::ConeTwistJoint>();
        // limbs[0] is the torso because Limb() appends in call order, so the torso has to be made
        // before the head.
        neck.connectedBody = c.limbs[0];
        neck.anchor = {0, -0.2f, 0};

        c.aimIcon = &scene->CreateObject("Aim icon", &c.root->GetTransform());
        c.aimIcon->SetActive(false);
        c.impact = &scene->CreateObject("Impact", &c.root->GetTransform());
        c.impact->SetActive(false);

        // Added once the limbs and their skins exist, and its fields are filled before any frame
        // is stepped.
        T& enemy = c.root->AddComponent<T>();
        enemy._clipPlayer = &clips;
        enemy._characterController = &controller;
        enemy._idle = &idle;
        enemy._run = &run;
        enemy._jump = &jump;
        // The comparison is for the exact type: plain Enemy gets the strike with its "HitPlayer"
        // event, while every other T, even one derived from Enemy, gets the lunge, which has no
        // event.
        enemy._attack = std::is_same_v<T, Velkin::Enemy> ? &strike : &lunge;
        enemy._aimIcon = c.aimIcon;
        enemy._impactEffect = c.impact;
        characters.push_back(c);
        return enemy;
    }
    // Needs at least one Resident() call before it. Don't keep the reference across another such
    // call, as the growing vector may move its elements.
    Character& Last() { return characters.back(); }

    // A live newspaper flying at `target` from `from`.
    Velkin::Paper& ThrowPaper(glm::vec3 from, glm::vec3 target, float speed = 12) {
        Engine::SceneObject& object = scene->CreateObject("Paper");
        object.SetLayer(kPaper);
        object.GetTransform().SetPosition(from);
        object.AddComponent<Engine::SphereCollider>().SetRadius(0.1f);
        auto& body = object.AddComponent<Engine::Rigidbody>();
        body.SetMass(0.2f);
        // Without gravity the paper flies straight, so it reaches the height aimed at: 3 units at
        // the default speed of 12 take a quarter of a second.
        body.SetUseGravity(false);
        // `target` only gives the direction, and the paper does not stop there. It must differ
        // from `from`, because a zero vector cannot be normalised.
        body.SetVelocity(glm::normalize(target - from) * speed);
        auto& paper = object.AddComponent<Velkin::Paper>();
        paper._rb = &body;
        paper._lifetimeAfterTouch = 5;
        return paper;
    }

    Engine::LocalHaptics* haptics = nullptr;
    Engine::RenderSettings* grading = nullptr;
    Velkin::Gameplay::SlowMotionController* slowMotion = nullptr;
    Engine::AnimationClip idle, run, jump, strike, lunge;
    Engine::MaterialAsset characterMaterial, outlineMaterial;
    std::vector<Character> characters;

private:
    // `at` is a world position. The outline goes in after the body material, so it is slot 1 when
    // present; with `outline` false the skin has just slot 0.
    Engine::SceneObject& Limb(Character& c, const char* name, glm::vec3 at, Engine::Transform& parent, bool outline) {
        Engine::SceneObject& limb = scene->CreateObject(name, &parent);
        limb.SetLayer(kRagdoll);
        limb.GetTransform().SetPosition(at);
        limb.AddComponent<Engine::BoxCollider>().SetSize({0.4f, 0.5f, 0.3f});
        c.limbs.push_back(&limb.AddComponent<Engine::Rigidbody>());
        auto& skin = limb.AddComponent<Engine::MeshRenderer>();
        skin.materials = {&characterMaterial};
        if (outline) skin.materials.emplace_back(&outlineMaterial);
        c.skins.push_back(&skin);
        return limb;
    }

    void MakeClips() {
        // Only idle and run repeat; the other three clips play once.
        idle.loop = run.loop = true;
        idle.length = run.length = 1;
        jump.length = 0.5f;
        // The strike lands a third of a second in, as the resident's clip calls it.
        strike.length = 0.6f;
        strike.events = {{0.3f, "HitPlayer"}};
        lunge.length = 0.5f;
    }

    void MakeMoneyCounter() {
        Database();
        // The icon template is kept in a scene of its own, so it is not itself an object of the
        // scene under test.
        icon.CreateObject("Icon").AddComponent<Velkin::PoolMember>();
        iconKind.poolName = "Icons";
        iconKind.prefab = Engine::Ref<Velkin::PoolMember>(icon.Objects()[0]->GetComponent<Velkin::PoolMember>());
        iconKind.lifetime = 5;
        scene->CreateObject("Camera").AddComponent<Engine::CameraComponent>().main = true;
        auto& pool = scene->CreateObject("Icon pool").AddComponent<Velkin::Pool>();
        pool._poolType = Engine::Ref<Velkin::PoolType>(&iconKind);
        auto& spawner = scene->CreateObject("Money counter").AddComponent<Velkin::FlyingUISpawner>();
        spawner._pool = &pool;
        // Equal scales keep the icon's size constant during its flight. The flight lasts half a
        // second, so a test that waits a full game second before reading Money() has left it time
        // to finish.
        spawner._startScale = spawner._endScale = 1;
        spawner._animationDuration = 0.5f;
    }

    // Initialised before the constructor's body runs, like all members, so MakeMoneyCounter() can
    // already use both.
    Engine::Scene icon{"Icon template"};
    Velkin::PoolType iconKind;
};

}  // namespace EnemiesTest
