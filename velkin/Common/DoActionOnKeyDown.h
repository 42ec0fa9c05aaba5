#pragma once

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Common/ActionEvent.h"
#include "velkin/Common/KeyField.h"

namespace Velkin::Common {

// Runs `action` on every frame in which `keyCode` goes down.
class DoActionOnKeyDown : public Engine::Component {
public:
    Engine::Key keyCode = Engine::Key::Unknown;
    ActionEvent action;

    static void Describe(Engine::TypeBuilder& type) {
        type.Field("keyCode", &DoActionOnKeyDown::keyCode).Field("action", &DoActionOnKeyDown::action);
    }

protected:
    void OnUpdate() override;
};

}  // namespace Velkin::Common
