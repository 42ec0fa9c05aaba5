#pragma once

#include "engine/core/SceneObject.h"

namespace Velkin::Gameplay {

// Something a picker collects by touching it, once.
class ICollectable {
public:
    virtual ~ICollectable() = default;
    virtual bool IsPicked() const = 0;
    // `owner` is the picker's scene object.
    virtual void Pick(Engine::SceneObject* owner) = 0;
};

}  // namespace Velkin::Gameplay
