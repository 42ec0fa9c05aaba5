#pragma once

// Which mesh renderers the cameras see, worked out every frame whether or not anything is
// drawn, and the OnBecameVisible / OnBecameInvisible hooks that follow from it.
//
//   runtime.AddService<Engine::VisibilityService>(runtime);  // before the RenderService
//   ...
//   void OnBecameVisible() override { StartRoutine(ShowHint()); }  // on the renderer's object
//
// A headless run and a drawn one raise the same hooks in the same order, because drawing
// plays no part in them: the test is each renderer's bounds against the frusta of the
// active, enabled cameras, in one pass over the renderers. Renderers whose objects were
// found to have neither hook (each class is known once one of its components was sent
// both) are left out of the test: nothing would hear its result.

#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/render/Bounds.h"
#include "engine/render/Culling.h"
#include "engine/render/MeshDescription.h"

#include <span>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class CameraComponent;
class MeshRenderer;
class Runtime;
class SceneObject;

// The box around the parts as they are placed in the mesh (loose for rotated parts, never
// too small). Empty for no parts.
Bounds PartsBounds(std::span<const MeshPart> parts);

class VisibilityService : public Service {
public:
    explicit VisibilityService(Runtime& runtime) : runtime_(runtime) {}

    // After every late update, so the cameras stand where this frame shows them.
    void OnRender() override { Update(); }

    // One pass now: objects whose renderer entered the view of any camera get
    // OnBecameVisible on all their components, in scene order, after those whose renderer
    // left every view (or stopped drawing: disabled, deactivated) got OnBecameInvisible.
    void Update();

    // Renderers in view after the last pass, of those whose objects may have a hook.
    std::size_t VisibleCount() const { return visible_.size(); }

private:
    void Send(SceneObject& object, bool visible);
    bool HasHooks(const MeshRenderer& renderer);

    Runtime& runtime_;
    std::vector<Frustum> frusta_;
    std::vector<CameraComponent*> cameras_;  // scratch of one pass
    std::vector<MeshRenderer*> renderers_;  // scratch of one pass: hooks never run while it is walked
    std::vector<Ref<MeshRenderer>> visible_;  // in view after the last pass
    std::vector<Ref<MeshRenderer>> nowVisible_;
    long pass_ = 0;
    // The visibility hooks each class was seen to leave out (ComponentHooks bits), and
    // how often that grew, so a renderer's verdict is kept until it does.
    std::unordered_map<std::type_index, std::uint8_t> missingByClass_;
    std::uint64_t learned_ = 0;
};

}  // namespace Engine
