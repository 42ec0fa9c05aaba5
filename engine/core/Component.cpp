#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Engine {

Component::~Component() = default;

SceneObject& Component::GetSceneObject() const {
    if (!owner_) throw Error("The component is not attached to a scene object.");
    return *owner_;
}

Transform& Component::GetTransform() const { return GetSceneObject().GetTransform(); }

const std::string& Component::Name() const {
    // Static because the function returns a reference, which has to outlive the call even without
    // an owner.
    static const std::string detached;
    return owner_ ? owner_->Name() : detached;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->UiChanged();
    if (!owner_ || !owner_->ActiveInHierarchy() || !owner_->GetScene().HooksRun()) return;
    if (enabled)
        owner_->GetScene().ActivateComponent(*this);
    else
        owner_->GetScene().DeactivateComponent(*this);
}

void Component::UiChanged() const {
    if (owner_) owner_->UiChanged();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->ActiveInHierarchy() && !IsBeingDestroyed();
}

// True as soon as the owner is being destroyed, even if this component's own flag was not set.
bool Component::IsBeingDestroyed() const { return destroyRequested_ || (owner_ && owner_->IsBeingDestroyed()); }

RoutineHandle Component::StartRoutine(Routine routine) { return Runtime::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { Runtime::Current().StopRoutine(handle); }
void Component::StopAllRoutines() { Runtime::Current().StopRoutines(*this); }

// The -1 takes the place of a repeat rate and marks a single call.
void Component::Invoke(std::string_view method, float delay) { Runtime::Current().Invoke(*this, std::string(method), delay, -1); }
void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    Runtime::Current().Invoke(*this, std::string(method), delay, repeatRate);
}
void Component::CancelInvoke(std::string_view method) { Runtime::Current().CancelInvoke(*this, method); }
void Component::CancelInvoke() { Runtime::Current().CancelInvoke(*this, {}); }
bool Component::IsInvoking(std::string_view method) const { return Runtime::Current().IsInvoking(*this, method); }

}  // namespace Engine
