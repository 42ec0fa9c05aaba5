#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/CameraComponent.h"
#include "velkin/AI/Beast.h"
#include "velkin/AI/EnemyDetector.h"
#include "velkin/AI/GatheredText.h"
#include "velkin/AI/Gatherer.h"
#include "velkin/AI/LookAtCamera.h"
#include "velkin/AI/WoodDropper.h"

// The small components around the gatherer: the beast, the detector, the dropper and the
// two display helpers.

void Beast::OnUpdate() {
    Engine::NavMeshAgent* agent = _navMeshAgent.Get();
    if (!agent || _destinations.empty() || agent->RemainingDistance() >= 1) return;
    // The index moves on before it is used, so with three waypoints the agent is sent to 1, 2, 0,
    // 1 and so on. The check for an empty list above also keeps this from dividing by zero.
    _index = (_index + 1) % static_cast<int>(_destinations.size());
    if (Engine::Transform* next = _destinations[_index].Get()) agent->SetDestination(next->Position());
}

glm::vec3 EnemyDetector::GetNearestBeastPosition() const {
    const Beast* beast = _detectedBeast.Get();
    // With no beast recorded the origin is returned, so callers who need to tell the difference
    // must ask EnemyInRange.
    return beast ? beast->GetTransform().Position() : glm::vec3(0);
}

void EnemyDetector::OnTriggerBegin(Engine::Collider& other) {
    if (Beast* beast = other.GetSceneObject().GetComponent<Beast>()) _detectedBeast = Engine::Ref<Beast>(beast);
}

void EnemyDetector::OnTriggerEnd(Engine::Collider& other) {
    if (other.GetSceneObject().GetComponent<Beast>()) StartRoutine(Forget());
}

Engine::Routine EnemyDetector::Forget() {
    // Holding the record through this wait keeps the gatherer fleeing after the beast has left the
    // trigger.
    co_await Engine::WaitSeconds{kForgetDelay};
    _detectedBeast = nullptr;
}

GatherableResource* WoodDropper::Drop(int gathered, const glm::vec3& position) {
    const GatherableResource* prefab = _prefab.Get();
    if (!prefab) return nullptr;
    Engine::SceneObject& copy = Engine::Instantiate(prefab->GetSceneObject(), position, glm::quat(1, 0, 0, 0));
    // Enabling the copy filled it; the dropped load is what it holds.
    GatherableResource* pile = copy.GetComponent<GatherableResource>();
    // The pile keeps its size until the first Take: with a _totalAvailable of 20 and 8 units
    // dropped, that Take leaves 7 and scales it to 0.35.
    if (pile) pile->SetAvailable(gathered);
    return pile;
}

void GatheredText::OnStart() {
    Gatherer* gatherer = ParentGet<Gatherer>();
    if (!gatherer) return;
    // The listener goes through a Ref and tests it on each event instead of relying on a raw
    // pointer to this component.
    const Engine::Ref<GatheredText> self(this);
    gatherer->OnGatheredChanged.Add(
        [self](int gathered) {
            if (GatheredText* text = self.Get())
                if (Engine::CanvasText* label = text->_text.Get()) label->SetText(std::to_string(gathered));
        },
        this);
}

void LookAtCamera::FindCamera() {
    if (Engine::CameraComponent* camera = Engine::CameraComponent::Main())
        _cameraTransform = Engine::Ref<Engine::Transform>(&camera->GetTransform());
}

void LookAtCamera::OnLateUpdate() {
    // The camera is looked up once and kept; while there is none, the search repeats every frame.
    if (_cameraTransform.IsEmpty()) FindCamera();
    const Engine::Transform* camera = _cameraTransform.Get();
    if (!camera) return;
    const glm::vec3 along = GetTransform().Position() - camera->Position();
    // The direction runs from the camera to this object. Its squared length must exceed 1e-8, a
    // distance of 0.0001, since a shorter one gives no usable direction; the rotation then stays
    // as it was.
    if (glm::dot(along, along) > 1e-8f) GetTransform().SetRotation(Engine::Transform::LookRotation(along));
}

void Beast::Describe(Engine::TypeBuilder& type) { type.Field("_destinations", &Beast::_destinations); }

void WoodDropper::Describe(Engine::TypeBuilder& type) { type.Field("_prefab", &WoodDropper::_prefab); }
