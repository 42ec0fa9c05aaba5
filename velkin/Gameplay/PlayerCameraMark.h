#pragma once

#include "engine/core/Component.h"

namespace Velkin::Gameplay {

// Marks the scene object the rider's camera sits on, so the camera rig can be found in
// the editor's hierarchy; it has no behaviour of its own.
class PlayerCameraMark : public Engine::Component {};

}  // namespace Velkin::Gameplay
