#pragma once

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Common/ActionEvent.h"
#include "velkin/Common/KeyField.h"

namespace Velkin::Common {

// Runs `action` on every frame in which `keyCode` goes down.
class DoActionOnKeyDown : public Engine::Component {
public:
    Engine::Key keyCode = Engine::Key::Unknown;
    ActionEvent action;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnUpdate() override;
};

}  // namespace Velkin::Common
