/*
 * Builds accessors that read and write single components of a transform's position or angles, or
 * of a body's velocity. Each factory checks its pointer, then captures one handle in both a getter
 * and a setter. No vector is cached, so every read asks the object again.
 */
#include "velkin/Utilities/Vector3ClassSugar.h"

#include "engine/core/Error.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace Velkin::Utilities {

namespace {

// Held by reference handle: a handle kept past its object raises instead of reaching it.
template <class T>
Engine::Ref<T> Require(T* target) {
    // Runs while the accessor is being made, so a null fails at the factory call and not at the
    // first read.
    if (!target) throw Engine::Error("target");
    return Engine::Ref<T>(target);
}

}  // namespace

using V = Vector3ClassSugar::Vector3Class;

V Vector3ClassSugar::Position(Engine::Transform* target) {
    const auto t = Require(target);
    // Captured by value, because the lambdas outlive the local handle. SetY(5) at (1, 2, 3) calls
    // SetPosition with (1, 5, 3).
    return V([t] { return t->Position(); }, [t](const glm::vec3& v) { t->SetPosition(v); });
}

V Vector3ClassSugar::LocalPosition(Engine::Transform* target) {
    const auto t = Require(target);
    return V([t] { return t->LocalPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); });
}

V Vector3ClassSugar::Euler(Engine::Transform* target) {
    const auto t = Require(target);
    return V([t] { return t->EulerAngles(); }, [t](const glm::vec3& v) { t->SetEulerAngles(v); });
}

V Vector3ClassSugar::LocalEuler(Engine::Transform* target) {
    const auto t = Require(target);
    return V([t] { return t->LocalEulerAngles(); }, [t](const glm::vec3& v) { t->SetLocalEulerAngles(v); });
}

V Vector3ClassSugar::Velocity(Engine::Rigidbody* target) {
    const auto body = Require(target);
    return V([body] { return body->Velocity(); }, [body](const glm::vec3& v) { body->SetVelocity(v); });
}

}  // namespace Velkin::Utilities
