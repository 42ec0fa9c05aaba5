#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Common/ActionEvent.h"

namespace Velkin::Common {

// Runs `action` once for every touch that begins in a frame: two fingers landing together
// run it twice. Held or moving fingers and mouse clicks run nothing.
class DoActionOnTap : public Engine::Component {
public:
    ActionEvent action;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnUpdate() override;
};

}  // namespace Velkin::Common
