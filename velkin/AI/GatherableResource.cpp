#include "velkin/AI/GatherableResource.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshService.h"

bool GatherableResource::Take() {
    if (_available < 1) return false;
    --_available;
    UpdateSize();
    return true;
}

void GatherableResource::UpdateSize() {
    // A pile authored with no units is empty whatever is left in it.
    const float f = _totalAvailable > 0 ? static_cast<float>(_available) / static_cast<float>(_totalAvailable) : 0.0f;
    // With 5 of 20 units left, f is 0.25 and so is the scale. A full pile, or one given more than
    // its total, keeps its present scale.
    if (f <= 0)
        GetSceneObject().SetActive(false);
    else if (f < 1)
        GetTransform().SetLocalScale(glm::vec3(f));
}

void GatherableResource::SnapToNavMesh() {
    auto* nav = Engine::Runtime::Current().FindService<Engine::NavMeshService>();
    if (!nav) return;
    if (const auto hit = nav->Mesh(GetSceneObject().GetScene()).SamplePosition(GetTransform().Position(), 5))
        GetTransform().SetPosition(hit->position);
}

void GatherableResource::Describe(Engine::TypeBuilder& type) {
    type.Field("_totalAvailable", &GatherableResource::_totalAvailable)
        .Method("SnapToNavMesh", &GatherableResource::SnapToNavMesh);
}
