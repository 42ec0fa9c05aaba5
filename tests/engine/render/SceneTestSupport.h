#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace Engine::Testing {

// A runtime with a live empty scene of a given screen size and a camera at the origin
// looking along +Z.
struct SceneRig {
    explicit SceneRig(glm::vec2 screen = {90, 160}) : runtime(RuntimeSettings{.seed = 3, .screenSize = screen}) {
        scene = &runtime.Scenes().ReplaceWithEmpty("Test");
    }
    CameraComponent& AddCamera(glm::vec3 position = {0, 0, 0}, glm::vec3 euler = {0, 0, 0}, std::string name = "Camera") {
        SceneObject& object = scene->CreateObject(std::move(name));
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        return object.AddComponent<CameraComponent>();
    }
    // A material asset owned by the rig (content assets are owned by the content library).
    MaterialAsset& AddMaterial(ShaderKind kind, Color color) {
        auto asset = std::make_unique<MaterialAsset>();
        asset->kind = kind;
        asset->color = color;
        materials.push_back(std::move(asset));
        return *materials.back();
    }
    MeshRenderer& AddBox(glm::vec3 position, MaterialAsset* material, std::string name = "Box",
                         glm::vec3 size = glm::vec3(1.0f)) {
        SceneObject& object = scene->CreateObject(std::move(name));
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh.size = size;
        if (material) renderer.materials.emplace_back(material);
        return renderer;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(1.0f / 60.0f);
    }

    // Assets outlive the scene's renderers: the runtime (declared after) goes first.
    std::vector<std::unique_ptr<MaterialAsset>> materials;
    Runtime runtime;
    Scene* scene = nullptr;
};

}  // namespace Engine::Testing
