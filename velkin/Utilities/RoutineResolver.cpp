/*
 * Keeps the latest tween and the latest routine for each id in two separate maps, so a tween and a
 * routine may share an id without affecting each other.
 */
#include "velkin/Utilities/RoutineResolver.h"

#include "engine/core/Runtime.h"

namespace Velkin {

void RoutineResolver::Run(Engine::Tween tween, const std::string& id) {
    // Must come before the assignment, which overwrites the stored handle needed to stop the old
    // tween.
    StopTween(id);
    _tweens[id] = tween;
    tween.Play();
}

Engine::Tween RoutineResolver::GetTween(const std::string& id) const {
    auto it = _tweens.find(id);
    return it == _tweens.end() ? Engine::Tween{} : it->second;
}

// An unknown id asks a default handle.
bool RoutineResolver::IsTweenPlaying(const std::string& id) const { return GetTween(id).IsPlaying(); }

void RoutineResolver::StopTween(const std::string& id) {
    if (auto it = _tweens.find(id); it != _tweens.end()) {
        it->second.Pause();
        it->second.Kill(false);
    }
}

void RoutineResolver::Run(Engine::RoutineHandle routine, const std::string& id) {
    // The new routine is only recorded here, whereas the tween form also starts its tween.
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
