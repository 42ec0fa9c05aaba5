#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Velkin::Gameplay {

// The pick and copy both spawners share: a random template (inner ones twice as likely as
// the ends), copied to the spawner's world position with no rotation, under the spawner.
Engine::SceneObject& CopyRandomUnder(const std::vector<Engine::Ref<Engine::SceneObject>>& templates,
                                     Engine::Transform& spawner);

}  // namespace Velkin::Gameplay
