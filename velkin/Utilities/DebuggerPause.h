#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/Service.h"

namespace Velkin::Utilities {

// The development host's "pause play" control. Only a host that can stop the game for a
// developer (an editor, a debugging front end) installs one as a runtime service; without
// it a pause request does nothing, which is what release builds and headless runs want.
class DebuggerPause : public Engine::Service {
public:
    virtual void Pause() = 0;

    // Asks the current runtime's host to pause, if it has one.
    static void Request() {
        if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent())
            if (DebuggerPause* pause = runtime->FindService<DebuggerPause>()) pause->Pause();
    }
};

}  // namespace Velkin::Utilities
