#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/tween/Tween.h"
#include "velkin/Utilities/ILazy.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Lets at most one tween and one timed routine run under each string id: registering a
// new one stops the previous. The resolver does not start routines; callers pass the
// handle of one they started on the resolver (StartRoutine on it) or elsewhere.
class RoutineResolver : public Utilities::SmartScript, public Utilities::ILazy {
public:
    // Pauses and kills (without completing) the tween under `id`, then registers and
    // plays this one.
    void Run(Engine::Tween tween, const std::string& id);
    // The tween last run under `id`, or a default handle; a stopped one stays registered.
    Engine::Tween GetTween(const std::string& id) const;
    bool IsTweenPlaying(const std::string& id) const;
    void StopTween(const std::string& id);

    void Run(Engine::RoutineHandle routine, const std::string& id);
    Engine::RoutineHandle GetRoutine(const std::string& id) const;
    void StopRoutine(const std::string& id);

    static void Describe(Engine::TypeBuilder&) {}

private:
    std::unordered_map<std::string, Engine::Tween> _tweens;
    std::unordered_map<std::string, Engine::RoutineHandle> _routines;
};

}  // namespace Velkin
