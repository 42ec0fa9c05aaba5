#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::Common {

// Gives its object a lifetime drawn from `lifetime` (seconds) every time it is enabled;
// (0, 0) lets it live on. It ends through HealthSugar.KillSelf: an object with hit points
// dies through them after that many real seconds, any other is removed after that many
// game seconds. Each enabling schedules another end, so the earliest one wins.
class Lifetimer : public Engine::Component {
public:
    glm::vec2 lifetime{1, 1};

    float CalculatedLifetime() const { return _calculatedLifetime; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnEnabled() override;

private:
    float _calculatedLifetime = 0;
};

}  // namespace Velkin::Common
