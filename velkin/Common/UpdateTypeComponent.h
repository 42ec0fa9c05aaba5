#pragma once

#include "engine/core/Component.h"
#include "velkin/Common/UpdateType.h"

namespace Velkin::Common {

// A component that acts once per frame, or once per physics step, in the hook its
// `_updateType` names: the one place that turns the editor's choice into a hook. The
// subclass describes `_updateType` itself, where its editor lists it.
class UpdateTypeComponent : public Engine::Component {
public:
    UpdateType _updateType = UpdateType::Update;

protected:
    virtual void OnChosenUpdate() = 0;

    void OnUpdate() override {
        if (_updateType == UpdateType::Update) OnChosenUpdate();
    }
    void OnFixedUpdate() override {
        if (_updateType == UpdateType::FixedUpdate) OnChosenUpdate();
    }
    void OnLateUpdate() override {
        if (_updateType == UpdateType::LateUpdate) OnChosenUpdate();
    }
};

}  // namespace Velkin::Common
