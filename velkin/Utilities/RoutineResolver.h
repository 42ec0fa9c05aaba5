#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Utilities/ILazy.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Lets at most one timed routine run under each string id: registering a new one stops
// the previous. The resolver does not start routines; callers pass the handle of one they
// started on the resolver (StartRoutine on it) or elsewhere.
class RoutineResolver : public Utilities::SmartScript, public Utilities::ILazy {
public:
    void Run(Engine::RoutineHandle routine, const std::string& id);
    Engine::RoutineHandle GetRoutine(const std::string& id) const;
    void StopRoutine(const std::string& id);

    static void Describe(Engine::TypeBuilder&) {}

private:
    std::unordered_map<std::string, Engine::RoutineHandle> _routines;
};

}  // namespace Velkin
