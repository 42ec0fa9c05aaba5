#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class SceneObject;
class Transform;
class Runtime;
class Collision;  // physics contact record
class Collider;   // physics shape

// Classes of component that the UI's layout looks for on every element it visits.
enum ComponentKind : std::uint8_t {
    kKindUiGraphic = 1 << 0,
    kKindUiRect = 1 << 1,
    kKindUiGroup = 1 << 2,
    kKindUiCanvas = 1 << 3,
};

// Base of every behaviour attached to a scene object. The engine calls the hooks below
// in a fixed order (see docs/engine.md); an exception escaping a hook is written to the
// error log and the frame goes on.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& GetSceneObject() const;
    Transform& GetTransform() const;
    const std::string& Name() const override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool IsBeingDestroyed() const;

    // What this component's class is to the loops that visit many components a frame
    // (see ComponentKind), fixed when it is made: a bit test instead of a dynamic_cast.
    std::uint8_t Kinds() const { return kinds_; }

    // Timed routines run at once up to their first wait and end when stopped, when this
    // component is destroyed, or when its scene object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls the member registered under `method` (see TypeBuilder::Method) after `delay`
    // seconds of game time, once or every `repeatRate` seconds.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

protected:
    // For UI components' setters of what layout reads: see Scene::UiVersion.
    void UiChanged() const;
    // Called by the constructors of the classes ComponentKind names.
    void AddKinds(std::uint8_t kinds) { kinds_ = static_cast<std::uint8_t>(kinds_ | kinds); }

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnStart() {}
    // The frame hooks' own bodies note that the class has none: a frame pass then drops
    // the component from its list after one call instead of calling it every frame. An
    // override must not call these.
    virtual void OnUpdate() { missingHooks_ = static_cast<std::uint8_t>(missingHooks_ | kNoUpdate); }
    virtual void OnFixedUpdate() { missingHooks_ = static_cast<std::uint8_t>(missingHooks_ | kNoFixedUpdate); }
    virtual void OnLateUpdate() { missingHooks_ = static_cast<std::uint8_t>(missingHooks_ | kNoLateUpdate); }
    virtual void OnCollisionBegin(const Collision&) {}
    virtual void OnCollisionEnd(const Collision&) {}
    virtual void OnTriggerBegin(Collider&) {}
    virtual void OnTriggerEnd(Collider&) {}
    // Likewise: visibility tests skip objects whose classes have neither (see
    // VisibilityService).
    virtual void OnBecameVisible() { missingHooks_ = static_cast<std::uint8_t>(missingHooks_ | kNoBecameVisible); }
    virtual void OnBecameInvisible() { missingHooks_ = static_cast<std::uint8_t>(missingHooks_ | kNoBecameInvisible); }
    virtual void OnApplicationQuit() {}
    virtual void OnDestroyed() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class ComponentHooks;

    enum : std::uint8_t {
        kNoUpdate = 1 << 0,
        kNoFixedUpdate = 1 << 1,
        kNoLateUpdate = 1 << 2,
        kNoBecameVisible = 1 << 3,
        kNoBecameInvisible = 1 << 4,
    };

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;   // OnCreated has run
    bool enabledHookOn_ = false;  // OnEnabled ran without a matching OnDisabled yet
    bool started_ = false;
    bool destroyRequested_ = false;
    bool startQueued_ = false;
    std::uint8_t kinds_ = 0;
    std::uint8_t missingHooks_ = 0;  // kNo* bits: frame hooks its class leaves out
    bool forgotten_ = false;         // scratch mark of Scene::ForgetBehaviours
    std::uint64_t sceneSlot_ = 0;  // place on its object, given by the scene (see ComponentIndex)
};

}  // namespace Engine
