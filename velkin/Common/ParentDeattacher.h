#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"

// Unparents its object at start, keeping its world placement: templates can be authored as
// one tree and still leave pieces behind in the world.
class ParentDeattacher : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnStart() override { GetTransform().SetParent(nullptr, true); }
};
