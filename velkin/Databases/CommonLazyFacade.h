#pragma once

#include "engine/core/Ref.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Core/SceneLoader.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Utilities/LazySugar.h"
#include "velkin/Utilities/RoutineResolver.h"

namespace Velkin::Utilities {

// Process-wide caches of the scene services read most often. A cache whose service died
// with its scene reads as empty and is filled again from the new scene.
class CommonLazyFacade {
public:
    static Core::SceneLoader* _sceneLoader() { return Resolve(sceneLoaderCache); }
    static Databases::GameProgressionDatabase* _db() { return Resolve(dbCache); }
    static Core::GameStateMachine* _stateMachine() { return Resolve(stateMachineCache); }
    static RoutineResolver* _routineResolver() { return Resolve(routineResolverCache); }

private:
    template <class T>
    static T* Resolve(Engine::Ref<T>& cache) {
        if (cache.IsEmpty()) cache = Engine::Ref<T>(LazySugar::FindLazy<T>());
        return cache.Get();
    }

    static inline Engine::Ref<Core::SceneLoader> sceneLoaderCache;
    static inline Engine::Ref<Databases::GameProgressionDatabase> dbCache;
    static inline Engine::Ref<Core::GameStateMachine> stateMachineCache;
    static inline Engine::Ref<RoutineResolver> routineResolverCache;
};

}  // namespace Velkin::Utilities
