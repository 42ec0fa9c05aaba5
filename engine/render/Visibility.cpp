#include "engine/render/Visibility.h"

#include "engine/core/ComponentHooks.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Engine {
namespace {

// Half the size of a primitive around its own origin, as Primitives builds it.
glm::vec3 PrimitiveHalfSize(const MeshPart& part) {
    // Absolute values keep the box the right way round, min below max, when a part has a negative
    // radius or size.
    const float r = std::abs(part.radius);
    const float h = std::abs(part.height) * 0.5f;
    switch (part.shape) {
        case PrimitiveShape::Box:
        case PrimitiveShape::RoundedBox: return glm::abs(part.size) * 0.5f;
        case PrimitiveShape::Sphere: return glm::vec3(r);
        // The height counts the round ends, so it can't fall below the diameter: radius 0.5 with
        // height 2 gives a half height of 1, but with height 0.6 it gives 0.5, a sphere.
        case PrimitiveShape::Capsule: return {r, std::max(h, r), r};
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Cone: return {r, h, r};
        case PrimitiveShape::Plane: return {std::abs(part.size.x) * 0.5f, 0.0f, std::abs(part.size.z) * 0.5f};
        case PrimitiveShape::Quad: return {std::abs(part.size.x) * 0.5f, std::abs(part.size.y) * 0.5f, 0.0f};
    }
    return glm::abs(part.size) * 0.5f;
}

}  // namespace

void VisibilityService::Send(SceneObject& object, bool visible) {
    // A hook may add, remove or destroy components of the object.
    std::vector<Ref<Component>> components;
    components.reserve(object.Components().size());
    for (const auto& component : object.Components()) components.emplace_back(component.get());
    for (const Ref<Component>& ref : components) {
        Component* component = ref.Get();
        if (!component || component->IsBeingDestroyed()) continue;
        if (visible)
            ComponentHooks::BecameVisible(*component);
        else
            ComponentHooks::BecameInvisible(*component);
        // What the call taught of its class serves every object holding one.
        if (Component* still = ref.Get()) {
            const std::uint8_t missing = ComponentHooks::MissingVisibilityHooks(*still);
            std::uint8_t& known = missingByClass_[std::type_index(typeid(*still))];
            if ((known | missing) != known) {
                known |= missing;
                ++learned_;
            }
        }
    }
}

bool VisibilityService::HasHooks(const MeshRenderer& renderer) {
    const auto& components = renderer.GetSceneObject().Components();
    const Component* last = components.empty() ? nullptr : components.back().get();
    // Learning more only ever finds hooks missing: a verdict of none holds until the
    // components change.
    if (renderer.hooksCheckedCount_ == components.size() && renderer.hooksCheckedLast_ == last &&
        (!renderer.hasVisibilityHooks_ || renderer.hooksCheckedLearned_ == learned_))
        return renderer.hasVisibilityHooks_;
    constexpr std::uint8_t kBoth = ComponentHooks::kBecameVisible | ComponentHooks::kBecameInvisible;
    bool hooks = false;
    for (const auto& component : components) {
        if (ComponentHooks::MissingVisibilityHooks(*component) == kBoth) continue;
        const auto known = missingByClass_.find(std::type_index(typeid(*component)));
        if (known == missingByClass_.end() || known->second != kBoth) {
            hooks = true;
            break;
        }
    }
    renderer.hooksCheckedLearned_ = learned_;
    renderer.hooksCheckedCount_ = components.size();
    renderer.hooksCheckedLast_ = last;
    renderer.hasVisibilityHooks_ = hooks;
    return hooks;
}

Bounds PartsBounds(std::span<const MeshPart> parts) {
    Bounds bounds;
    for (const MeshPart& part : parts) {
        // Scale applies first, then rotation, then translation: a half size of 1 scaled by 2 and
        // moved to x = 3 spans x from 1 to 5.
        const glm::mat4 placement = glm::translate(glm::mat4(1.0f), part.position) * glm::mat4_cast(part.rotation) *
                                    glm::scale(glm::mat4(1.0f), part.scale);
        const glm::vec3 half = PrimitiveHalfSize(part);
        bounds.Encapsulate(Bounds{-half, half}.Transformed(placement));
    }
    return bounds;
}

void VisibilityService::Update() {
    ++pass_;
    frusta_.clear();
    runtime_.Scenes().FindAll(cameras_);
    for (CameraComponent* camera : cameras_)
        if (camera->Enabled()) frusta_.emplace_back(camera->FrameCamera().ViewProjection());

    nowVisible_.clear();
    if (!frusta_.empty()) {
        renderers_.clear();
        for (Scene* scene : runtime_.Scenes().Loaded()) scene->CollectComponents(renderers_);
        for (MeshRenderer* renderer : renderers_) {
            // Only objects that hear about it are worth the test: most hold a renderer, a
            // collider and the like, none of which has either hook.
            if (!renderer->Enabled() || !HasHooks(*renderer)) continue;
            const Bounds& world = renderer->WorldBounds();
            const bool seen = std::any_of(frusta_.begin(), frusta_.end(),
                                          [&world](const Frustum& frustum) { return frustum.Intersects(world); });
            if (!seen) continue;
            renderer->visibleFrame_ = pass_;
            nowVisible_.emplace_back(renderer);
        }
    }
    // The same renderers in view as at the last pass: each already has its flag and no
    // hook is due, so the walks below would fetch every handle to do nothing. This is the
    // usual frame.
    if (nowVisible_ == visible_) return;
    // Hooks may move, disable or destroy renderers: every pointer is fetched again.
    for (const Ref<MeshRenderer>& ref : visible_) {
        MeshRenderer* renderer = ref.Get();
        if (!renderer || renderer->visibleFrame_ == pass_ || !renderer->visible_) continue;
        renderer->visible_ = false;
        Send(renderer->GetSceneObject(), false);
    }
    for (const Ref<MeshRenderer>& ref : nowVisible_) {
        MeshRenderer* renderer = ref.Get();
        if (!renderer || renderer->visible_) continue;
        renderer->visible_ = true;
        Send(renderer->GetSceneObject(), true);
    }
    std::swap(visible_, nowVisible_);
}

}  // namespace Engine
