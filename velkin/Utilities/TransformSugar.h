#pragma once

#include <vector>

#include "engine/core/Transform.h"

namespace Velkin::Utilities {

class TransformSugar {
public:
    // Direct children, in child order.
    static std::vector<Engine::Transform*> GetChildTransforms(const Engine::Transform& target);
    // Null without children.
    static Engine::Transform* GetLastChild(const Engine::Transform& target);
    // Destroys every direct child's object now (not at the end of the frame), in order.
    static void ClearChildren(Engine::Transform& target);
};

}  // namespace Velkin::Utilities
