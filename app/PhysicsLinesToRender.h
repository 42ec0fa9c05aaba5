#pragma once

#include "engine/core/Service.h"

namespace Engine {
class Runtime;
}

namespace PaperRoute {

// Hands the physics layer's debug lines (ray queries, mostly) to the renderer every
// frame. Added before the render service, so its OnRender runs first; the physics layer
// keeps each line for its own duration, so each is passed on for one frame at a time.
class PhysicsLinesToRender final : public Engine::Service {
public:
    explicit PhysicsLinesToRender(Engine::Runtime& runtime) : runtime_(runtime) {}
    void OnRender() override;

private:
    Engine::Runtime& runtime_;
};

}  // namespace PaperRoute
