#include "velkin/Utilities/RoutineResolver.h"

#include "engine/core/Runtime.h"

namespace Velkin {

void RoutineResolver::Run(Engine::RoutineHandle routine, const std::string& id) {
    if (auto it = _routines.find(id); it != _routines.end()) Engine::Runtime::Current().StopRoutine(it->second);
    _routines[id] = routine;
}

Engine::RoutineHandle RoutineResolver::GetRoutine(const std::string& id) const {
    auto it = _routines.find(id);
    return it == _routines.end() ? Engine::RoutineHandle{} : it->second;
}

void RoutineResolver::StopRoutine(const std::string& id) {
    if (auto it = _routines.find(id); it != _routines.end()) Engine::Runtime::Current().StopRoutine(it->second);
}

}  // namespace Velkin
