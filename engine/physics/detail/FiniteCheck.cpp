/*
 * Turns a failed number or vector test into one error-log line and a false result, on which a
 * setter can return early. The typed overloads go through CheckNamed, which words the subject for
 * the list overload to join and log.
 */
#include "engine/physics/detail/FiniteCheck.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace Engine::PhysicsDetail {

namespace {

bool CheckNamed(bool finite, const Component& owner, std::string_view kind, std::string_view field) {
    if (finite) return true;
    // `finite` is false by now, so this call always logs; the owner's name is fetched only on this
    // path.
    return CheckFinite(finite, {"The ", field, " of the ", kind, " on '", owner.Name(), "'"});
}

}  // namespace

bool CheckFinite(bool finite, std::initializer_list<std::string_view> subject, std::string_view rest) {
    if (finite) return true;
    std::string line;
    for (std::string_view part : subject) line += part;
    line += " must be finite";
    line += rest;
    Log::Error(line);
    return false;
}

bool CheckFinite(float value, const Component& owner, std::string_view kind, std::string_view field) {
    return CheckNamed(std::isfinite(value), owner, kind, field);
}

bool CheckFinite(const glm::vec3& value, const Component& owner, std::string_view kind, std::string_view field) {
    return CheckNamed(Finite(value), owner, kind, field);
}

}  // namespace Engine::PhysicsDetail
