#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin {

// Shows the one direct child that `factor` (0 to 1) points at and hides the others, every
// frame: child floor(factor * n), clamped, so 0 shows the first and 1 the last.
class FactorGameObjectSwitcher : public Engine::Component {
public:
    float factor = 0;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    std::vector<Engine::Ref<Engine::Transform>> _children;
};

}  // namespace Velkin
