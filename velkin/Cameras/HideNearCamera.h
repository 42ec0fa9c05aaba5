#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/MeshRenderer.h"

namespace Velkin::Cameras {

// Keeps the meshes under its object from being drawn while the main camera is inside or
// against them. The rider's body appears at the moment the level ends, right where the
// riding camera sits, and the end camera then blends out of it: without this the first
// frames of a win or a loss are drawn from inside the rider's head. Each mesh comes back
// as soon as the camera has left it; a mesh switched off by someone else is left alone.
class HideNearCamera : public Engine::Component {
public:
    float _margin = 0.25f;  // world units around a mesh that count as touching it

    static void Describe(Engine::TypeBuilder& type);

    // Whether a camera at `eye` is inside or against `renderer`, parts' bounding spheres
    // grown by `margin`.
    static bool Touches(const Engine::MeshRenderer& renderer, const glm::vec3& eye, float margin);

protected:
    void OnEnabled() override { Refresh(); }
    void OnLateUpdate() override { Refresh(); }
    void OnDisabled() override { ShowAll(); }

private:
    void Refresh();
    void ShowAll();

    std::vector<Engine::Ref<Engine::MeshRenderer>> _hidden;
};

}  // namespace Velkin::Cameras
