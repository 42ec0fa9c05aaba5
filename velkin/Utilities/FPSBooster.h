#pragma once

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::Utilities {

// Sets the application's target frame rate when it starts.
class FPSBooster : public Engine::Component {
public:
    int _desiredFPS = 60;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override { Engine::Runtime::Current().SetTargetFrameRate(_desiredFPS); }
};

}  // namespace Velkin::Utilities
