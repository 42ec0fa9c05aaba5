#pragma once

#include <string>

#include "engine/core/Transform.h"

namespace Velkin::Utilities {

// Named container objects that group what is created during play.
class TransformFolders {
public:
    static Engine::Transform& Projectiles() { return Get("Projectiles"); }

private:
    // The active object named exactly `name`, or a new one at the root of the active scene
    // named `name` + " [created at runtime]". The new name carries the suffix, so a later
    // call does not find it and makes another: nothing in the game relies on reuse.
    static Engine::Transform& Get(const std::string& name);
};

}  // namespace Velkin::Utilities
