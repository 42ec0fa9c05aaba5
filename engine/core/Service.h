#pragma once

namespace Engine {

class Scene;

// An engine module that lives as long as the runtime (tweening, physics, rendering,
// audio...). The runtime calls its frame hooks at fixed points of every frame, services
// in the order they were added.
class Service {
public:
    virtual ~Service() = default;
    virtual void OnFixedStep() {}                 // after OnFixedUpdate, once per fixed step
    virtual void OnUpdate() {}                    // after OnUpdate, routines and scheduled calls
    virtual void OnLateUpdate() {}                // after OnLateUpdate
    virtual void OnRender() {}                    // after OnLateUpdate of every service
    virtual void OnSceneUnloading(Scene&) {}      // before a scene's objects are destroyed
    virtual void OnSceneLoaded(Scene&) {}         // after a scene went live
};

}  // namespace Engine
