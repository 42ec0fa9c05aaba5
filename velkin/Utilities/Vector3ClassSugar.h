#pragma once

#include <functional>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/Transform.h"

namespace Engine {
class Rigidbody;
}

namespace Velkin::Utilities {

// Per-component access to one vector property of one object: writing y keeps x and z as
// they are at that moment.
class Vector3ClassSugar {
public:
    class Vector3Class {
    public:
        Vector3Class(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter)
            : _getter(std::move(getter)), _setter(std::move(setter)) {}

        float x() const { return _getter().x; }
        float y() const { return _getter().y; }
        float z() const { return _getter().z; }
        void SetX(float v) { Set(0, v); }
        void SetY(float v) { Set(1, v); }
        void SetZ(float v) { Set(2, v); }

    private:
        void Set(int axis, float v) {
            glm::vec3 value = _getter();
            value[axis] = v;
            _setter(value);
        }

        std::function<glm::vec3()> _getter;
        std::function<void(const glm::vec3&)> _setter;
    };

    // Each raises "target" on a null target; a handle used after its object was
    // destroyed raises the engine's destroyed-object error.
    static Vector3Class Position(Engine::Transform* target);
    static Vector3Class LocalPosition(Engine::Transform* target);
    static Vector3Class Euler(Engine::Transform* target);       // world, degrees
    static Vector3Class LocalEuler(Engine::Transform* target);  // degrees
    static Vector3Class Velocity(Engine::Rigidbody* target);
};

}  // namespace Velkin::Utilities
