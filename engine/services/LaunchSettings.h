#pragma once

#include "engine/core/Service.h"

namespace Engine {

// What the program was started for, as the scenes need to know it: a run that goes
// straight into play (a replay, the built-in player, a named scene) skips the menus, and
// developer overlays show only when asked for. Without this service every flag is off.
class LaunchSettings final : public Service {
public:
    struct Flags {
        bool skipMenus = false;
        bool debugOverlay = false;
    };

    explicit LaunchSettings(Flags flags) : flags_(flags) {}

    const Flags& Get() const { return flags_; }

private:
    Flags flags_;
};

}  // namespace Engine
