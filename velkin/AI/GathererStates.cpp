#include "velkin/AI/GathererStates.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshService.h"
#include "velkin/AI/EnemyDetector.h"
#include "velkin/AI/Gatherer.h"
#include "velkin/Utilities/DMath.h"

namespace {

float GameTime() { return Engine::Runtime::Current().GetTime().GameTime(); }

void SetSpeedParameter(const Engine::Ref<Engine::Animator>& animator, float value) {
    if (Engine::Animator* a = animator.Get()) a->SetFloat(MoveToSelectedResource::kSpeed, value);
}

// Switches the agent on and sends it; false when it has no way there.
bool SendAgent(const Engine::Ref<Engine::NavMeshAgent>& agent, const glm::vec3& destination) {
    Engine::NavMeshAgent* a = agent.Get();
    if (!a) return false;
    // The state that used the agent before switched it off on leaving, so it must be enabled
    // before it is sent.
    a->SetEnabled(true);
    return a->SetDestination(destination);
}

void StopAgent(const Engine::Ref<Engine::NavMeshAgent>& agent) {
    if (Engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
}

}  // namespace

// Finding nothing leaves the target empty, which holds the machine in this state, and the next
// tick searches again.
void SearchForResource::Tick() { _gatherer->Target = Engine::Ref<GatherableResource>(ChooseOneOfTheNearestResources(5)); }

GatherableResource* SearchForResource::ChooseOneOfTheNearestResources(int pickFromNearest) const {
    const glm::vec3 here = _gatherer->GetTransform().Position();
    std::vector<std::pair<float, GatherableResource*>> piles;
    for (GatherableResource* pile : _gatherer->Finds<GatherableResource>()) {
        if (pile->IsDepleted()) continue;
        const glm::vec3 offset = pile->GetTransform().Position() - here;
        piles.emplace_back(glm::dot(offset, offset), pile);
    }
    std::stable_sort(piles.begin(), piles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (piles.size() > static_cast<std::size_t>(pickFromNearest)) piles.resize(pickFromNearest);
    // Each of the nearest gets a random key and the smallest key wins.
    for (auto& entry : piles) entry.first = static_cast<float>(Velkin::Utilities::DMath::Random(0, INT_MAX));
    std::stable_sort(piles.begin(), piles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return piles.empty() ? nullptr : piles.front().second;
}

void MoveToSelectedResource::OnEnter() {
    // Without this reset, a gatherer that once gave up a walk would count as stuck again as soon
    // as it set out.
    TimeStuck = 0;
    if (GatherableResource* target = _gatherer->Target.Get()) SendAgent(_navMeshAgent, target->GetTransform().Position());
    SetSpeedParameter(_animator, 1);
}

void MoveToSelectedResource::Tick() {
    const glm::vec3 position = _gatherer->GetTransform().Position();
    // Only frames without any movement count, and moving doesn't reset the sum: pauses of 0.6 s
    // and 0.5 s add up to 1.1 s, past the 1 s limit at which the gatherer searches again.
    if (glm::distance(position, _lastPosition) == 0) TimeStuck += Engine::Runtime::Current().GetTime().DeltaTime();
    _lastPosition = position;
}

void MoveToSelectedResource::OnExit() {
    StopAgent(_navMeshAgent);
    SetSpeedParameter(_animator, 0);
}

void HarvestResource::Tick() {
    if (_gatherer->Target.IsEmpty()) return;
    const float now = GameTime();
    if (now < _nextTakeResourceTime) return;
    // At 3 units per second the takes lie at least a third of a second apart, so filling an empty
    // load of 20 needs 19 gaps, about 6.3 s. The time survives leaving the state, so coming back
    // early doesn't speed it up.
    _nextTakeResourceTime = now + 1 / _resourcesPerSecond;
    _gatherer->TakeFromTarget();
    if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(kHarvest);
}

void ReturnToStockpile::OnEnter() {
    // Looked up on each entry, so the walk goes to a stockpile found now rather than one
    // remembered from an earlier trip.
    _gatherer->StockPile = Engine::Ref<StockPile>(_gatherer->Find<StockPile>());
    if (StockPile* pile = _gatherer->StockPile.Get())
        SendAgent(_navMeshAgent, pile->GetTransform().Position());
    else
        _gatherer->ReportMissing(Gatherer::Missing::StockPile);
    SetSpeedParameter(_animator, 1);
}

void ReturnToStockpile::OnExit() {
    StopAgent(_navMeshAgent);
    SetSpeedParameter(_animator, 0);
}

void PlaceResourcesInStockpile::Tick() {
    // A stockpile gone meanwhile takes nothing, so nothing is given up.
    StockPile* pile = _gatherer->StockPile.Get();
    // The order matters: without a pile Take isn't called, and Add runs only for a unit that
    // really left the load. The last unit brings the load to zero, which sends the gatherer
    // searching.
    if (pile && _gatherer->Take()) pile->Add();
}

Flee::Flee(Gatherer& gatherer, Engine::NavMeshAgent* agent, EnemyDetector* detector, Engine::Animator* animator,
           Engine::ParticleSystem* particles)
    : _gatherer(&gatherer), _navMeshAgent(agent), _enemyDetector(detector), _animator(animator), _particleSystem(particles) {}

void Flee::OnEnter() {
    Engine::NavMeshAgent* agent = _navMeshAgent.Get();
    if (agent) agent->SetEnabled(true);
    _gatherer->DropAllResources();
    if (Engine::Animator* animator = _animator.Get()) animator->SetBool(kFlee, true);
    if (agent) {
        // The speed must be saved before it is overwritten, because OnExit restores it for the
        // ordinary walks.
        _initialSpeed = agent->speed;
        agent->speed = FLEE_SPEED;
    }
    if (Engine::ParticleSystem* particles = _particleSystem.Get()) particles->Play();
}

void Flee::Tick() {
    Engine::NavMeshAgent* agent = _navMeshAgent.Get();
    if (agent && agent->RemainingDistance() < 1) agent->SetDestination(GetRandomPoint());
}

// Nothing here is random: the point lies straight away from the beast. With the beast at (1, 0, 0)
// and the gatherer at (4, 0, 4), the direction is (0.6, 0, 0.8) and the point (7, 0, 8).
glm::vec3 Flee::GetRandomPoint() const {
    const glm::vec3 here = _gatherer->GetTransform().Position();
    const EnemyDetector* detector = _enemyDetector.Get();
    glm::vec3 away = here - (detector ? detector->GetNearestBeastPosition() : glm::vec3(0));
    // Standing right on the beast (or the origin) gives no direction: straight ahead will do.
    away = glm::dot(away, away) > 1e-8f ? glm::normalize(away) : _gatherer->GetTransform().Forward();
    const glm::vec3 point = here + away * FLEE_DISTANCE;
    auto* nav = Engine::Runtime::Current().FindService<Engine::NavMeshService>();
    if (!nav) return here;
    const auto hit = nav->Mesh(_gatherer->GetSceneObject().GetScene()).SamplePosition(point, 10, Engine::NavAreas::kAllAreas);
    // If no walkable spot lies within 10 units of the point, the gatherer's own position is
    // returned, and a later tick can try again.
    return hit ? hit->position : here;
}

void Flee::OnExit() {
    if (Engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        agent->speed = _initialSpeed;
        agent->SetEnabled(false);
    }
    if (Engine::Animator* animator = _animator.Get()) animator->SetBool(kFlee, false);
}
