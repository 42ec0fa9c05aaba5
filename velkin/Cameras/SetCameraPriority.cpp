/*
 * Gives three components one shared action, setting the priority of the virtual camera on their
 * own object. The run and win switches do it straight from their game state callbacks, while the
 * timed one starts a routine that waits first. The camera is looked up at the moment of the
 * change, not in advance.
 */
#include "velkin/Cameras/SetCameraPriority.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/VirtualCamera.h"

#include <string_view>

namespace {

// A missing camera is a scene set-up slip: one line names the object, play goes on.
void SetPriorityOn(const Engine::Component& self, std::string_view component, int priority) {
    if (auto* camera = self.GetSceneObject().GetComponent<Engine::VirtualCamera>()) {
        camera->SetPriority(priority);
        return;
    }
    Engine::Log::Error(std::string(component) + " on '" + self.GetSceneObject().Name() + "' has no VirtualCamera");
}

// The routine copies priority and seconds when it is created, so editing the fields during the
// wait changes nothing. self is a reference used after the wait, so the component must still exist
// then.
Engine::Routine SetPriorityLater(Engine::Component& self, int priority, float seconds) {
    co_await Engine::WaitSeconds{seconds};
    SetPriorityOn(self, "SetCameraPriorityAfter", priority);
}

}  // namespace

void SetCameraPriorityOnGameRun::OnGameRun() { SetPriorityOn(*this, "SetCameraPriorityOnGameRun", _priority); }

void SetCameraPriorityOnGameWin::OnGameWin() { SetPriorityOn(*this, "SetCameraPriorityOnGameWin", _priority); }

void SetCameraPriorityAfter::OnStart() { StartRoutine(SetPriorityLater(*this, _priority, _after)); }

void SetCameraPriorityOnGameRun::Describe(Engine::TypeBuilder& type) {
    type.Field("_priority", &SetCameraPriorityOnGameRun::_priority);
}

void SetCameraPriorityOnGameWin::Describe(Engine::TypeBuilder& type) {
    type.Field("_priority", &SetCameraPriorityOnGameWin::_priority);
}

void SetCameraPriorityAfter::Describe(Engine::TypeBuilder& type) {
    type.Field("_priority", &SetCameraPriorityAfter::_priority).Field("_after", &SetCameraPriorityAfter::_after);
}
