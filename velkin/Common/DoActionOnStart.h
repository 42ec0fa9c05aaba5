#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Common/ActionEvent.h"

namespace Velkin::Common {

// Runs `action` once, a random while after start: a wait drawn from `delay` (x minimum,
// y maximum, seconds of game time, so slow motion stretches it).
class DoActionOnStart : public Engine::Component {
public:
    ActionEvent action;
    glm::vec2 delay{0, 0};

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;

private:
    Engine::Routine RunAfterDelay(float seconds);
};

}  // namespace Velkin::Common
