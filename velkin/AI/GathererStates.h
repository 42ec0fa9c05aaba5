#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ParticleSystem.h"
#include "velkin/AI/AIState.h"

class Gatherer;
class GatherableResource;
class EnemyDetector;

// The six states of a Gatherer. Each holds its gatherer by pointer: the gatherer owns
// them and dies with them.

// Picks one of the five nearest piles that are not empty, at random.
class SearchForResource : public AIState {
public:
    explicit SearchForResource(Gatherer& gatherer) : _gatherer(&gatherer) {}
    void OnEnter() override {}
    void Tick() override;
    void OnExit() override {}

private:
    GatherableResource* ChooseOneOfTheNearestResources(int pickFromNearest) const;

    Gatherer* _gatherer;
};

// Walks to the chosen pile, counting the time it stands still.
class MoveToSelectedResource : public AIState {
public:
    static constexpr std::string_view kSpeed = "Speed";

    MoveToSelectedResource(Gatherer& gatherer, Engine::NavMeshAgent* agent, Engine::Animator* animator)
        : _gatherer(&gatherer), _navMeshAgent(agent), _animator(animator) {}
    void OnEnter() override;
    void Tick() override;
    void OnExit() override;

    float TimeStuck = 0;

private:
    Gatherer* _gatherer;
    Engine::Ref<Engine::NavMeshAgent> _navMeshAgent;
    Engine::Ref<Engine::Animator> _animator;
    glm::vec3 _lastPosition{0};
};

// Takes a unit from the pile every 1 / _resourcesPerSecond seconds of game time.
class HarvestResource : public AIState {
public:
    static constexpr std::string_view kHarvest = "Harvest";

    HarvestResource(Gatherer& gatherer, Engine::Animator* animator) : _gatherer(&gatherer), _animator(animator) {}
    void OnEnter() override {}
    void Tick() override;
    void OnExit() override {}

private:
    Gatherer* _gatherer;
    Engine::Ref<Engine::Animator> _animator;
    float _resourcesPerSecond = 3;
    float _nextTakeResourceTime = 0;
};

// Walks to the scene's stockpile.
class ReturnToStockpile : public AIState {
public:
    ReturnToStockpile(Gatherer& gatherer, Engine::NavMeshAgent* agent, Engine::Animator* animator)
        : _gatherer(&gatherer), _navMeshAgent(agent), _animator(animator) {}
    void OnEnter() override;
    void Tick() override {}
    void OnExit() override;

private:
    Gatherer* _gatherer;
    Engine::Ref<Engine::NavMeshAgent> _navMeshAgent;
    Engine::Ref<Engine::Animator> _animator;
};

// Hands one unit a frame to the stockpile.
class PlaceResourcesInStockpile : public AIState {
public:
    explicit PlaceResourcesInStockpile(Gatherer& gatherer) : _gatherer(&gatherer) {}
    void OnEnter() override {}
    void Tick() override;
    void OnExit() override {}

private:
    Gatherer* _gatherer;
};

// Drops the load and runs away from the beast, fast, again and again until it is gone.
class Flee : public AIState {
public:
    static constexpr float FLEE_SPEED = 6;
    static constexpr float FLEE_DISTANCE = 5;
    static constexpr std::string_view kFlee = "Flee";

    Flee(Gatherer& gatherer, Engine::NavMeshAgent* agent, EnemyDetector* detector, Engine::Animator* animator,
         Engine::ParticleSystem* particles);
    void OnEnter() override;
    void Tick() override;
    void OnExit() override;

private:
    glm::vec3 GetRandomPoint() const;

    Gatherer* _gatherer;
    Engine::Ref<Engine::NavMeshAgent> _navMeshAgent;
    Engine::Ref<EnemyDetector> _enemyDetector;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    float _initialSpeed = 0;
};
