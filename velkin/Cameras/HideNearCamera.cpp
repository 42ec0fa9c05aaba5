/*
 * Disables mesh renderers the main camera is inside or close to, and enables them again once it
 * has moved away. Refresh makes two passes with _hidden as the shared record: the first releases
 * renderers that are now clear, the second hides enabled ones that touch. ShowAll gives everything
 * back when the component is disabled or no main camera exists.
 */
#include "velkin/Cameras/HideNearCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/CameraComponent.h"

namespace Velkin::Cameras {
namespace {

// Half the largest extent of a part, in the part's own units.
float PartRadius(const Engine::MeshPart& part) {
    using Engine::PrimitiveShape;
    // Distance from the centre to the farthest corner or rim: a cylinder of radius 3 and height 8
    // gives hypot(3, 4) = 5. Shapes not listed are measured by their x and z size alone.
    switch (part.shape) {
        case PrimitiveShape::Sphere: return part.radius;
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Cone: return std::hypot(part.radius, part.height * 0.5f);
        case PrimitiveShape::Box: return glm::length(part.size) * 0.5f;
        case PrimitiveShape::Quad: return std::hypot(part.size.x, part.size.y) * 0.5f;
        default: return std::hypot(part.size.x, part.size.z) * 0.5f;
    }
}

// Absolute values keep a mirrored scale from giving a negative radius: (-3, 1, 2) yields 3.
float LargestAxis(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

bool HideNearCamera::Touches(const Engine::MeshRenderer& renderer, const glm::vec3& eye, float margin) {
    const Engine::Transform& transform = renderer.GetTransform();
    const glm::mat4 toWorld = transform.LocalToWorld();
    const float scale = LargestAxis(transform.LossyScale());
    for (const Engine::MeshPart& part : renderer.Parts()) {
        const glm::vec3 centre = glm::vec3(toWorld * glm::vec4(part.position, 1.0f));
        // Uneven scaling is covered by taking the largest axis, which errs towards hiding early. A
        // part radius of 0.5 with part scale (1, 2, 1) and object scale 3 gives 3, so a margin of
        // 0.25 hides the mesh within 3.25 units.
        const float radius = PartRadius(part) * LargestAxis(part.scale) * scale;
        if (glm::distance(centre, eye) < radius + margin) return true;
    }
    return false;
}

void HideNearCamera::Refresh() {
    const Engine::CameraComponent* camera = Engine::CameraComponent::Main();
    if (!camera) {
        ShowAll();
        return;
    }
    const glm::vec3 eye = camera->GetTransform().Position();
    // Those hidden here and now clear of the camera come back.
    std::erase_if(_hidden, [&](const Engine::Ref<Engine::MeshRenderer>& ref) {
        Engine::MeshRenderer* renderer = ref.Get();
        // The renderer no longer exists, so only its entry is dropped.
        if (!renderer) return true;
        if (Touches(*renderer, eye, _margin)) return false;
        renderer->SetEnabled(true);
        return true;
    });
    for (Engine::MeshRenderer* renderer : GetSceneObject().GetComponentsInChildren<Engine::MeshRenderer>()) {
        // The Enabled test passes over meshes switched off elsewhere; if they entered _hidden, a
        // later pass would wrongly switch them on.
        if (!renderer->Enabled() || !Touches(*renderer, eye, _margin)) continue;
        renderer->SetEnabled(false);
        _hidden.emplace_back(renderer);
    }
}

void HideNearCamera::ShowAll() {
    for (const auto& ref : _hidden)
        if (Engine::MeshRenderer* renderer = ref.Get()) renderer->SetEnabled(true);
    _hidden.clear();
}

void HideNearCamera::Describe(Engine::TypeBuilder& type) { type.Field("_margin", &HideNearCamera::_margin); }

}  // namespace Velkin::Cameras
