#include "engine/render/SceneFrameBuilder.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/KeepColor.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

namespace Engine {
namespace {

// Where several active components of a type exist, the first in FindAll's order wins and the
// others are ignored. Null means there is none, and both callers handle that.
template <class T>
T* FirstActive(Runtime& runtime) {
    for (T* component : runtime.Scenes().FindAll<T>())
        if (component->IsActiveAndEnabled()) return component;
    return nullptr;
}

void ApplySettings(const RenderSettings* settings, const CameraComponent& camera, Frame& frame) {
    const RenderSettings defaults;
    const RenderSettings& s = settings ? *settings : defaults;
    frame.sun.ambient = s.ambient;
    frame.fog.color = glm::vec3(s.fogColor.ToVec4());
    frame.fog.density = s.fog ? std::max(0.0f, s.fogDensity) : 0.0f;
    frame.sky.enabled = camera.clearFlags == CameraClear::Sky;
    frame.sky.top = glm::vec3(s.skyTop.ToVec4());
    frame.sky.bottom = glm::vec3(s.skyBottom.ToVec4());
    frame.saturation = s.saturation;
    frame.shadows.enabled = s.shadows;
    frame.shadows.distance = std::max(1.0f, s.shadowDistance);
    frame.shadows.strength = std::clamp(s.shadowStrength, 0.0f, 1.0f);
    frame.detailDistance = std::max(0.0f, s.detailDistance);
    frame.post = PostEffects{.exposure = std::max(0.0f, s.exposure), .contrast = std::clamp(s.contrast, 0.0f, 1.0f),
                             .tint = glm::vec3(s.tint.ToVec4()), .vignette = std::clamp(s.vignette, 0.0f, 1.0f)};
    frame.clearColor = camera.backgroundColor.ToVec4();
}

void ResolveTexture(Material& material, const MaterialAsset* asset, RenderResources& resources) {
    // A material that already has a texture keeps it, so the asset's file only fills a gap.
    if (asset && !asset->texture.empty() && !material.GetTexture())
        material.SetTexture(resources.LoadTexture(asset->texture));
}

// Each kept patch as the grading pass reads it: its centre and radius on the output.
void AddKeptColors(Runtime& runtime, const CameraComponent& camera, Frame& frame) {
    const glm::vec2 screen = runtime.ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    const float halfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    for (KeepColor* keep : runtime.Scenes().FindAll<KeepColor>()) {
        if (static_cast<int>(frame.keptColors.size()) >= Frame::kMaxKeptColors) break;
        if (!keep->IsActiveAndEnabled() || keep->radius <= 0) continue;
        const glm::vec3 at = camera.WorldToScreenPoint(keep->GetTransform().Position());
        if (at.z <= camera.nearClipPlane) continue;
        frame.keptColors.emplace_back(at.x / screen.x, at.y / screen.y, keep->radius / (2.0f * at.z * halfHeight));
    }
}

}  // namespace

bool SceneFrameBuilder::Build(Runtime& runtime, RenderResources& resources, Frame& frame) {
    ++frameNumber_;
    frame.items.clear();
    frame.sprites.clear();
    frame.ribbons.clear();
    frame.keptColors.clear();
    frame.lines.clear();
    CameraComponent* camera = CameraComponent::Main();
    if (!camera) {
        frame.sky.enabled = false;
        frame.clearColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        frame.saturation = 1.0f;
        frame.shadows.enabled = false;
        frame.post = PostEffects{};
        return false;
    }
    frame.camera = camera->FrameCamera();
    ApplySettings(FirstActive<RenderSettings>(runtime), *camera, frame);
    frame.sun = Sun{.ambient = frame.sun.ambient};
    if (const DirectionalLight* light = FirstActive<DirectionalLight>(runtime)) {
        frame.sun.direction = light->GetTransform().Forward();
        frame.sun.color = glm::vec3(light->color.ToVec4());
        frame.sun.intensity = light->intensity;
    }

    renderers_.clear();
    for (Scene* scene : runtime.Scenes().Loaded()) scene->CollectComponents(renderers_);
    for (MeshRenderer* renderer : renderers_) {
        if (!renderer->Enabled()) continue;
        // The resources own the meshes; the renderer's weak handle only says whether its
        // pointer still names them, which is a plain read where a lock would be two atomic
        // updates per renderer and frame.
        if (renderer->gpuMeshes_.expired()) {
            std::shared_ptr<const SlotMeshes> meshes = resources.Meshes(renderer->Key(), renderer->Parts());
            renderer->gpuMeshes_ = meshes;
            renderer->gpuMeshesView_ = meshes.get();
        }
        const SlotMeshes& meshes = *renderer->gpuMeshesView_;
        const glm::mat4 model = renderer->GetTransform().LocalToWorld();
        for (std::size_t slot = 0; slot < meshes.size(); ++slot) {
            const Mesh* mesh = meshes[slot].get();
            if (!mesh) continue;
            // Parts naming a slot the renderer lacks use its first material.
            const std::size_t used = slot < renderer->SlotCount() ? slot : 0;
            const auto [material, asset] = renderer->Drawn(used);
            ResolveTexture(material, asset, resources);
            frame.items.push_back(DrawItem{mesh, &material, model});
        }
    }

    for (SpriteRenderer* sprite : runtime.Scenes().FindAll<SpriteRenderer>()) {
        if (!sprite->Enabled()) continue;
        const Transform& transform = sprite->GetTransform();
        const glm::vec3 scale = transform.LossyScale();
        const Texture* texture = sprite->texture.empty() ? nullptr : resources.LoadTexture(sprite->texture).get();
        frame.sprites.push_back(Sprite{transform.Position(), sprite->size * glm::vec2(scale), sprite->color.ToVec4(),
                                       glm::radians(sprite->rotation), texture});
    }
    for (ParticleSystem* system : runtime.Scenes().FindAll<ParticleSystem>()) {
        if (!system->Enabled()) continue;
        const auto& particles = system->Particles();
        const float spin = glm::radians(system->spin);
        const glm::vec3 right = frame.camera.Right(), up = frame.camera.Up();
        for (std::size_t i = 0; i < particles.size(); ++i) {
            const Particle& p = particles[i];
            const float share = p.age / p.lifetime;
            const float turn = (i % 2 ? -spin : spin) * p.age + static_cast<float>(i);
            Sprite sprite{p.position, glm::vec2(system->SizeAt(share)), system->ColorAt(share, i),
                          spin != 0.0f ? turn : 0.0f, nullptr, system->round};
            sprite.additive = system->additive;
            if (system->stretch > 0.0f) {
                // Long along the motion as the camera sees it.
                const glm::vec2 onScreen(glm::dot(p.velocity, right), glm::dot(p.velocity, up));
                sprite.size.x += system->stretch * glm::length(onScreen);
                sprite.rotation = std::atan2(onScreen.y, onScreen.x);
            }
            frame.sprites.push_back(sprite);
        }
    }
    if (!frame.shadows.enabled)
        for (BlobShadow* blob : runtime.Scenes().FindAll<BlobShadow>()) {
            if (!blob->IsActiveAndEnabled()) continue;
            const glm::vec3 at = blob->GetTransform().Position();
            // Fades and shrinks over two units of height above the ground it was put on.
            const float lift = std::clamp((at.y - blob->GroundHeight()) / 2.0f, 0.0f, 1.0f);
            if (lift >= 1.0f) continue;
            const float side = 2.0f * blob->radius * (1.0f - 0.4f * lift);
            frame.sprites.push_back(Sprite{{at.x, blob->GroundHeight() + 0.03f, at.z}, glm::vec2(side),
                                           {0, 0, 0, blob->opacity * (1.0f - lift)}, 0.0f, nullptr, true, true});
        }
    for (TrailRenderer* trail : runtime.Scenes().FindAll<TrailRenderer>())
        if (trail->Enabled()) trail->AppendRibbon(frame.ribbons);
    if (frame.saturation < 1.0f) AddKeptColors(runtime, *camera, frame);
    return true;
}

}  // namespace Engine
